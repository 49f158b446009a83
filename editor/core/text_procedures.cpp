// Text procedures of the editor: cleaning and taking apart the library's records.
#include "editor/core/text_procedures.h"

namespace qm::editor {

namespace {

// Only spaces are trimmed, not tabs; an all-space text gives "". "  ab c " gives "ab c".
std::string TrimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string RemoveControlAndHighCharacters(const std::string& text) {
    // Without a NUL, find returns npos and the whole text is kept.
    std::string cut = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(cut.size());
    for (unsigned char c : cut) {
        // CR, LF and tab fall in the control range and go with it.
        if (c < 32 || c >= 127) continue;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::string CollapseBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only a space following another space is skipped, so a run of spaces becomes one.
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

// Strict " a\tb  c " trims to "a\tb  c", loses the tab to "ab  c", then collapses to "ab c".
std::string CleanText(const std::string& text, bool strict) {
    std::string out = TrimBlanks(text);
    if (strict) out = RemoveControlAndHighCharacters(out);
    // Removing characters can bring blanks to the ends again.
    return TrimBlanks(CollapseBlanks(out));
}

std::string NextQuotedValue(std::string& record) {
    size_t open = record.find('"');
    if (open == std::string::npos) return {};
    // Searching from after the opening quote keeps it from matching itself.
    size_t separator = record.find("\",\"", open + 1);
    if (separator != std::string::npos) {
        std::string value = record.substr(open + 1, separator - open - 1);
        // For "a","b" the separator is at index 2; erasing up to index 4 leaves "b" with its
        // opening quote for the next call.
        record.erase(0, separator + 2);
        return value;
    }
    // The record's last value: a closing quote ends the record.
    if (record.size() - open >= 2 && record.back() == '"') {
        std::string value = record.substr(open + 1, record.size() - open - 2);
        record.clear();
        return value;
    }
    return {};
}

// "a|b|c" returns "a" and leaves "b|c" in `text`.
std::string SplitAtBar(std::string& text) {
    size_t bar = text.find('|');
    std::string first;
    if (bar == std::string::npos) {
        first.swap(text);
        return first;
    }
    first = text.substr(0, bar);
    text.erase(0, bar + 1);
    return first;
}

// Text before the first '&' is skipped and a value runs up to the next '&': "&x=1&y=2" gives name
// "x", value "1", and leaves "&y=2".
bool NextSpecialCommand(std::string& commands, std::string& name, std::string& value) {
    name.clear();
    value.clear();
    size_t amp = commands.find('&');
    size_t equals = amp == std::string::npos ? std::string::npos : commands.find('=', amp + 1);
    if (equals == std::string::npos) return false;
    name = commands.substr(amp + 1, equals - amp - 1);
    size_t next = commands.find('&', equals + 1);
    value = commands.substr(equals + 1, next == std::string::npos ? std::string::npos
                                                                    : next - equals - 1);
    commands = next == std::string::npos ? std::string() : commands.substr(next);
    return true;
}

}  // namespace qm::editor

namespace qm::editor {

bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte sets the number of continuation bytes: 0xC3 needs 1, 0xE2 needs 2, 0xF0
        // needs 3; a lone continuation byte such as 0x80 gets 99 and fails.
        size_t follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2
                                   : (c >> 3) == 0x1E ? 3 : 99;
        // The leads 0xC0 and 0xC1 are refused, and a sequence running past the end of the text
        // fails.
        if (follow == 99 || (follow == 1 && c < 0xC2) || i + follow >= text.size())
            return false;
        for (size_t k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

}  // namespace qm::editor
