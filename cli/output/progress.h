// "[###   ] 3/9 file" progress on standard error for runs over many files.
#pragma once

#include <string>

namespace qm::cli {

// Drawn only on a terminal and for more than a few files.
class Progress {
public:
    explicit Progress(size_t total);
    ~Progress();
    void Step(const std::string& file);
    // Clears the bar before a message is printed.
    void Clear();

private:
    size_t total_, done_ = 0;
    bool show_;
};

}  // namespace qm::cli
