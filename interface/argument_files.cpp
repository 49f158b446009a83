// Finding, size-checking and consuming the argument file; recording the processed arguments.
#include "interface/argument_files.h"

#include <cstdio>
#include <sys/stat.h>

#include "interface/page_file.h"
#include "platform/environment.h"

namespace qm::cartlink {
namespace {

// File names are appended directly to each folder, so the folders must end in "/" or be empty.
constexpr const char* kArgumentFile = "shoppingcartarguments.txt";
constexpr const char* kDoneFile = "shoppingcartarguments.done";
constexpr size_t kReadLimit = 1024;

std::string WithSlash(std::string folder) {
    // An empty folder stays empty. The file is then looked up relative to the current working
    // directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::vector<std::string> ArgumentFolders(const std::string& programFolder) {
    return {WithSlash(platform::RuntimeFolder()), WithSlash(programFolder)};
}

bool ArgumentFileWaits(const std::vector<std::string>& folders) {
    struct stat st {};
    // Any entry with the name counts, even one that cannot be read.
    for (const std::string& folder : folders)
        if (::stat((folder + kArgumentFile).c_str(), &st) == 0) return true;
    return false;
}

ArgumentFileOutcome TakeArgumentFile(const std::vector<std::string>& folders, const std::string& commandLine) {
    ArgumentFileOutcome outcome;
    for (const std::string& folder : folders) {
        std::string path = folder + kArgumentFile;
        struct stat st {};
        // The first folder that holds the file wins, so the per-user folder takes precedence over
        // the program folder.
        if (::stat(path.c_str(), &st) != 0) continue;
        outcome.path = path;
        // An oversized file is only reported. It is neither read nor moved, and `path` names it.
        if (size_t(st.st_size) > kMaxArgumentFile) {
            outcome.tooLarge = true;
            return outcome;
        }
        auto text = ReadWholeFile(path);
        outcome.text = text ? text->substr(0, kReadLimit) : std::string();
        std::string done = folder + kDoneFile;
        // The old ".done" is removed first, because `std::rename` onto an existing file is not
        // guaranteed to succeed.
        std::remove(done.c_str());
        // A file that cannot be moved aside would be taken again at the next start.
        if (std::rename(path.c_str(), done.c_str()) != 0) std::remove(path.c_str());
        outcome.used = true;
        return outcome;
    }
    // When no file is waiting, the command line is written in its place. If the folder list is
    // empty, nothing is written.
    if (!folders.empty()) ReplaceFile(folders.front() + kDoneFile, commandLine);
    return outcome;
}

}  // namespace qm::cartlink
