// "[###   ] 3/9 file" progress on standard error for runs over many files.
#include "cli/output/progress.h"

#include <unistd.h>

#include <cstdio>

namespace qm::cli {

namespace {

constexpr size_t kProgressThreshold = 3;  // more files than this draw a bar

}  // namespace

Progress::Progress(size_t total) : total_(total), show_(total > kProgressThreshold && isatty(2)) {}

Progress::~Progress() { Clear(); }

void Progress::Clear() {
    if (show_) std::fprintf(stderr, "\r\033[K");
}

void Progress::Step(const std::string& file) {
    ++done_;
    if (!show_) return;
    constexpr int kWidth = 30;
    int filled = static_cast<int>(kWidth * done_ / total_);
    std::string shown = file.size() > 40 ? "..." + file.substr(file.size() - 37) : file;
    std::fprintf(stderr, "\r\033[K[%.*s%*s] %zu/%zu %s", filled, "##############################",
                 kWidth - filled, "", done_, total_, shown.c_str());
    std::fflush(stderr);
}

}  // namespace qm::cli
