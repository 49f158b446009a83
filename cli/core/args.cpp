// Command-line arguments of one command: flags, options with values, and files.
#include "cli/core/args.h"

#include <cstdio>

#include "common/file_io.h"

namespace qm::cli {

// Returns a copy of the stored value. An option given as "--name=" yields an empty string, which
// differs from the nullopt of an option never given.
std::optional<std::string> Args::Option(const std::string& name) const {
    auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

// Stops at the first error and leaves the words after it unread. A later repeat of an option
// replaces the earlier value.
Args ParseArgs(int argc, char** argv, int first, const std::set<std::string>& flagNames,
               const std::set<std::string>& optionNames) {
    Args args;
    for (int i = first; i < argc; ++i) {
        std::string word = argv[i];
        // A word not starting with "--", such as "-h" or "page.html", is kept as a file, and so is
        // the bare "--".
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
        // A flag written with a value, e.g. "--yes=1", is not taken as a flag. Unless it is also
        // an option name, it ends in "unknown option --yes=1".
        if (flagNames.count(name) && !inlineValue) {
            args.flags.insert(name);
        } else if (optionNames.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= argc) { args.error = "option " + name + " needs a value"; break; }
                // The next word is taken as the value even when it starts with "--".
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

// Example: "12,50" with decimal has 4 digits and 1 mark, so true. "1.2,3" has 2 marks, so false.
// "-3" without decimal fails, because a sign at position 0 is accepted only with decimal, and "-"
// alone fails for lack of a digit.
bool IsNumberText(const std::string& text, bool decimal) {
    size_t digits = 0, marks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (decimal && (c == '.' || c == ',')) ++marks;
        else if (!(i == 0 && (c == '-' || c == '+') && decimal)) return false;
    }
    return digits > 0 && marks <= 1;
}

bool CheckNumbers(const char* command, const Args& args, const std::set<std::string>& whole,
                  const std::set<std::string>& decimals) {
    // Options are visited in the map's name order and only the first bad one is reported. A name
    // in both sets follows the decimal rules.
    for (const auto& [name, value] : args.options) {
        bool isWhole = whole.count(name) != 0, isDecimal = decimals.count(name) != 0;
        if ((!isWhole && !isDecimal) || IsNumberText(value, isDecimal)) continue;
        std::fprintf(stderr, "quillmart %s: %s: \"%s\" is not a number\n", command, name.c_str(), value.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) { return ReadWholeFile(path); }

}  // namespace qm::cli
