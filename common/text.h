// ASCII text helpers shared by every subsystem: case-insensitive comparison and search.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm {

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Whether `text` equals `word`, ignoring ASCII case.
constexpr bool EqualsNoCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        // Most bytes match exactly ('<', '/', same-case letters): only the others are folded.
        char a = text[i], b = word[i];
        if (a != b && ToLowerAscii(a) != ToLowerAscii(b)) return false;
    }
    return true;
}

// Whether `text` begins at `pos` with `word`, ignoring ASCII case.
constexpr bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
    return pos <= text.size() && text.size() - pos >= word.size() &&
           EqualsNoCase(text.substr(pos, word.size()), word);
}

// First position at or after `from` where `word` begins, ignoring case; npos when none.
size_t FindNoCase(std::string_view text, std::string_view word, size_t from = 0);

// First position at or after `from` where `word` begins, exact; npos when none.
size_t FindExact(std::string_view text, std::string_view word, size_t from = 0);

}  // namespace qm
