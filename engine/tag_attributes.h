// Reading the attributes of one tag: values in double quotes, single quotes or bare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

inline bool IsTagBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Whether a byte ends an attribute's name (blank, "=", ">"), or with `equalsEnds` false a bare
// value (blank, ">"). All these bytes are below 64: one mask test per byte.
inline bool EndsAttributeWord(char c, bool equalsEnds) {
    constexpr uint64_t kBlanks = (1ull << ' ') | (1ull << '\t') | (1ull << '\r') | (1ull << '\n') | (1ull << '\f');
    const uint64_t stops = kBlanks | (1ull << '>') | (equalsEnds ? 1ull << '=' : 0);
    const auto byte = static_cast<unsigned char>(c);
    return byte < 64 && ((stops >> byte) & 1);
}

// Calls f(name, value) for each attribute from `pos` (just after the tag word) to the tag's
// ">" and returns the position after it (the text's end when the tag is not closed). A name
// without "=" has an empty value.
template <typename F>
size_t ForEachAttribute(std::string_view text, size_t pos, F&& f) {
    const size_t size = text.size();
    while (pos < size) {
        char c = text[pos];
        if (IsTagBlank(c) || c == '/' || c == '=') { ++pos; continue; }  // a stray "=" too
        if (c == '>') return pos + 1;
        size_t nameStart = pos;
        while (pos < size && !EndsAttributeWord(text[pos], true)) ++pos;
        std::string_view name = text.substr(nameStart, pos - nameStart);
        size_t look = pos;
        while (look < size && IsTagBlank(text[look])) ++look;
        std::string_view value;
        if (look < size && text[look] == '=') {
            pos = look + 1;
            while (pos < size && IsTagBlank(text[pos])) ++pos;
            if (pos < size && (text[pos] == '"' || text[pos] == '\'')) {
                char quote = text[pos++];
                size_t close = text.find(quote, pos);
                if (close == std::string_view::npos) close = size;
                value = text.substr(pos, close - pos);
                pos = close < size ? close + 1 : size;
            } else {
                size_t valueStart = pos;
                while (pos < size && !EndsAttributeWord(text[pos], false)) ++pos;
                value = text.substr(valueStart, pos - valueStart);
            }
        }
        f(name, value);
    }
    return size;
}

// A form value as the browser submits it: "&quot;" read back as a double quote.
std::string DecodeQuotes(std::string_view value);

}  // namespace qm
