// Command-line arguments of one command: flags, options with values, and files.
#include "cli/args.h"

#include <fstream>
#include <sstream>

namespace qm::cli {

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
        if (flagNames.count(name) && !inlineValue) {
            args.flags.insert(name);
        } else if (optionNames.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= argc) { args.error = "option " + name + " needs a value"; break; }
                value = argv[++i];
            }
            args.options[name] = value;
        } else {
            args.error = "unknown option " + word;
            break;
        }
    }
    return args;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return content.str();
}

}  // namespace qm::cli
