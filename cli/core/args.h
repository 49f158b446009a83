// Command-line arguments of one command: flags, options with values, and files.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qm::cli {

struct Args {
    std::set<std::string> flags;                   // "--json", "--yes", ...
    std::map<std::string, std::string> options;    // "--name=value" or "--name value"
    std::vector<std::string> files;
    std::string error;                             // set when the arguments are not understood

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::string> Option(const std::string& name) const;
};

// Parses argv[first..]: `flagNames` take no value, `optionNames` take one.
Args ParseArgs(int argc, char** argv, int first, const std::set<std::string>& flagNames,
               const std::set<std::string>& optionNames);

// Whether `text` is a whole number ("12") or, with `decimal`, a price ("12.50", "12,50").
bool IsNumberText(const std::string& text, bool decimal);
// Checks the numeric options given: false after "quillmart COMMAND: --qty: "abc" is not a
// number" when one is not. `decimals` may hold a decimal point or comma.
bool CheckNumbers(const char* command, const Args& args, const std::set<std::string>& whole,
                  const std::set<std::string>& decimals = {});

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace qm::cli
