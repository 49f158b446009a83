// Command-line arguments of one command: flags, options with values, and files.
#include "cli/args.h"

#include "common/file_io.h"

namespace qm::cli {

// Returns a copy of the option's value, or nullopt when the option was never given.
std::optional<std::string> Args::Option(const std::string& name) const {
    auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

Args ParseArgs(int argc, char** argv, int first, const std::set<std::string>& flagNames,
               const std::set<std::string>& optionNames) {
    Args args;
    for (int i = first; i < argc; ++i) {
        std::string word = argv[i];
        // Words that do not start with "--", and a bare "--", are taken as files, so "-v" is a
        // file too.
        if (word.rfind("--", 0) != 0 || word == "--") {
            args.files.push_back(word);
            continue;
        }
        std::string name = word, value;
        size_t equals = word.find('=');
        bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
        }
        // A flag written with "=value" is not taken as a flag. If the name is not also an option,
        // "--json=1" ends as an unknown option.
        if (flagNames.count(name) && !inlineValue) {
            args.flags.insert(name);
        } else if (optionNames.count(name)) {
            if (!inlineValue) {
                // Each error stops the loop, so the words after it are never parsed.
                if (i + 1 >= argc) { args.error = "option " + name + " needs a value"; break; }
                value = argv[++i];
            }
            // If an option is repeated, the last value wins.
            args.options[name] = value;
        } else {
            args.error = "unknown option " + word;
            break;
        }
    }
    return args;
}

std::optional<std::string> ReadFile(const std::string& path) { return ReadWholeFile(path); }

}  // namespace qm::cli
