// Reading the attributes of one tag: values in double quotes, single quotes or bare.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace qm {

namespace tag_detail {

// What a byte does inside a tag, one table lookup instead of a chain of comparisons.
enum ByteKind : uint8_t {
    kBlank = 1,     // blank: separates attributes
    kSkipped = 2,   // blank, '/' or a stray '=' between attributes
    kEndsName = 4,  // blank, '=' or '>': ends an attribute's name
    kEndsBare = 8,  // blank or '>': ends a value without quotes
};

constexpr std::array<uint8_t, 256> kByteKinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (unsigned char c : {' ', '\t', '\r', '\n', '\f'}) kinds[c] = kBlank | kSkipped | kEndsName | kEndsBare;
    kinds['/'] = kSkipped;
    kinds['='] = kSkipped | kEndsName;
    kinds['>'] = kEndsName | kEndsBare;
    return kinds;
}();

inline bool Is(char c, ByteKind kind) { return kByteKinds[static_cast<unsigned char>(c)] & kind; }

}  // namespace tag_detail

inline bool IsTagBlank(char c) { return tag_detail::Is(c, tag_detail::kBlank); }

// Calls f(name, value) for each attribute from `pos` (just after the tag word) to the tag's
// ">" and returns the position after it (the text's end when the tag is not closed). A name
// without "=" has an empty value.
template <typename F>
size_t ForEachAttribute(std::string_view text, size_t pos, F&& f) {
    using namespace tag_detail;
    const char* data = text.data();
    const size_t size = text.size();
    while (pos < size) {
        const char c = data[pos];
        if (Is(c, kSkipped)) { ++pos; continue; }  // a stray "=" too
        if (c == '>') return pos + 1;
        const size_t nameStart = pos;
        while (pos < size && !Is(data[pos], kEndsName)) ++pos;
        const std::string_view name(data + nameStart, pos - nameStart);
        size_t look = pos;
        while (look < size && Is(data[look], kBlank)) ++look;
        std::string_view value;
        if (look < size && data[look] == '=') {
            pos = look + 1;
            while (pos < size && Is(data[pos], kBlank)) ++pos;
            if (pos < size && (data[pos] == '"' || data[pos] == '\'')) {
                const char quote = data[pos++];
                const size_t close = FindByte(text, quote, pos);
                value = std::string_view(data + pos, close - pos);
                pos = close < size ? close + 1 : size;
            } else {
                const size_t valueStart = pos;
                while (pos < size && !Is(data[pos], kEndsBare)) ++pos;
                value = std::string_view(data + valueStart, pos - valueStart);
            }
        }
        f(name, value);
    }
    return size;
}

// The position after the ">" that closes the tag whose word starts at `pos` (a ">" inside a
// quoted value does not close it); the text's end when the tag is not closed.
inline size_t TagEnd(std::string_view text, size_t pos) {
    size_t at = pos + 1;
    while (at < text.size() && !IsTagBlank(text[at]) && text[at] != '>') ++at;  // the tag word
    return ForEachAttribute(text, at, [](std::string_view, std::string_view) {});
}

// A form value as the browser submits it: its character references ("&quot;", "&amp;",
// "&#233;", "&eacute;", ...) decoded into the page's set (UTF-8 when `utf8`, else windows-1252).
std::string DecodeQuotes(std::string_view value, bool utf8 = false);

}  // namespace qm
