// The argument file an editor's extension leaves for the cart link ("shoppingcartarguments.txt")
// and the record of the last arguments processed ("shoppingcartarguments.done").
#pragma once

#include <string>
#include <vector>

namespace qm::cartlink {

inline constexpr size_t kMaxArgumentFile = 1000;

struct ArgumentFileOutcome {
    bool used = false;      // `text` holds the file, now renamed to ".done"
    bool tooLarge = false;  // the file is over 1000 bytes: left in place, the command ignored
    std::string path;
    std::string text;
};

// Where the files are looked for: the per-user session folder first, then the program folder.
std::vector<std::string> ArgumentFolders(const std::string& programFolder);

// Whether an argument file waits in one of the folders.
bool ArgumentFileWaits(const std::vector<std::string>& folders);

// Takes the first waiting argument file (at most 1024 bytes read; the old ".done" replaced by
// it). Without one, the command line is recorded in the first folder's ".done".
ArgumentFileOutcome TakeArgumentFile(const std::vector<std::string>& folders, const std::string& commandLine);

}  // namespace qm::cartlink
