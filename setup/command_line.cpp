// The installer's command line switches.
#include "setup/command_line.h"

namespace qm::setup {

namespace {

// The name after a switch's "=", ending at "," or a blank.
std::string NameAfter(std::string_view word, size_t prefix) {
    // For example, "Install=UltraEdit,x" gives "UltraEdit". With no separator, the rest of the
    // word is taken.
    std::string_view name = word.substr(prefix);
    return std::string(name.substr(0, name.find_first_of(", \t")));
}

void ReadSwitch(std::string_view word, CommandLine& line) {
    // Both slash forms start a switch; any other word is skipped without notice.
    if (word.empty() || (word[0] != '/' && word[0] != '\\')) return;
    word.remove_prefix(1);
    constexpr std::string_view kInstall = "Install=", kUninstall = "Uninstall=";
    // The prefixes are case-sensitive, and a repeated switch overwrites the name found earlier.
    if (word.substr(0, kInstall.size()) == kInstall)
        line.install = NameAfter(word, kInstall.size());
    else if (word.substr(0, kUninstall.size()) == kUninstall)
        line.uninstall = NameAfter(word, kUninstall.size());
    else if (word == "Trace")
        line.trace = true;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view text) {
    CommandLine line;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    // A line of blanks alone leaves present false.
    line.present = text.find_first_not_of(" \t") != std::string_view::npos;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = text.size();
        ReadSwitch(text.substr(start, end - start), line);
        // Consecutive blanks produce empty words, which ReadSwitch ignores.
        start = end + 1;
    }
    return line;
}

}  // namespace qm::setup
