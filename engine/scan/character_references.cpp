// HTML character references: decoding in attribute values, encoding for the writers.
#include "engine/scan/character_references.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/scan/tag_attributes.h"
#include "platform/text.h"

namespace qm {

namespace {

// Names of the characters 160 to 255, in order (HTML 4's Latin-1 set).
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf",
    "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro",
    "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute",
    "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute",
    "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute",
    "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde",
    "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute",
    "ucirc", "uuml", "yacute", "thorn", "yuml"};

// The characters windows-1252 puts at 0x80 to 0x9F (0 where it has none).
constexpr std::array<uint16_t, 32> kWindows1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The code point a name stands for, or -1.
int32_t NamedCharacter(std::string_view name) {
    // The five markup names are tested first; none of them is in kLatin1Names, so the table search
    // below only ever finds Latin-1 letters and signs.
    if (name == "amp") return '&';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "quot") return '"';
    if (name == "apos") return '\'';
    // Entry i stands for code point 160 + i, and names match with case, e.g. "eacute" at index 73
    // gives 233 while "Eacute" at index 41 gives 201.
    for (size_t i = 0; i < kLatin1Names.size(); ++i)
        if (kLatin1Names[i] == name) return static_cast<int32_t>(160 + i);
    return -1;
}

// The code point of "#233" or "#xE9", or -1.
int32_t NumericCharacter(std::string_view digits) {
    // `digits` still starts with '#', so an 'x' marker sits at index 1 and the digits start at 2
    // (hex) or 1 (decimal).
    bool hex = digits.size() > 1 && (digits[1] == 'x' || digits[1] == 'X');
    size_t pos = hex ? 2 : 1;
    // "#" or "#x" with no digits after it is rejected here.
    if (pos >= digits.size()) return -1;
    int64_t value = 0;
    for (; pos < digits.size(); ++pos) {
        char c = digits[pos];
        // Letters a-f count only in hex; any other character, a sign or blank included, rejects
        // the whole reference.
        int digit = c >= '0' && c <= '9' ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (digit < 0) return -1;
        value = value * (hex ? 16 : 10) + digit;
        // Checked after each digit, so `value` never exceeds 0x10FFFF * 16 + 15 and cannot
        // overflow; "#1114112" fails at its last digit.
        if (value > 0x10FFFF) return -1;
    }
    // Zero and the surrogates D800-DFFF are refused, so the UTF-8 writer never emits an encoded
    // surrogate.
    return value == 0 || (value >= 0xD800 && value <= 0xDFFF) ? -1 : static_cast<int32_t>(value);
}

// Appends `cp` in the page's set; false when the set cannot hold it.
bool AppendCharacter(std::string& out, int32_t cp, bool utf8) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return true;
    }
    if (utf8) {
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
        return true;
    }
    // In windows-1252 the bytes A0-FF are the same characters as Latin-1, so the code point is its
    // own byte.
    if (cp >= 0xA0 && cp <= 0xFF) {
        out += static_cast<char>(cp);
        return true;
    }
    // Index i is byte 0x80 + i, e.g. 0x20AC at index 0 becomes 0x80. Since cp is at least 0x80
    // here, the zero entries never match, and a code point 0x80-0x9F itself finds nothing and is
    // refused.
    for (size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == cp) {
            out += static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Length of the valid UTF-8 sequence at `pos` (0 when invalid).
size_t Utf8Length(std::string_view text, size_t pos) {
    // Callers only pass a `pos` inside the text whose byte is at least 0x80. Bytes 0x80-0xC1 get
    // length 0, as continuation bytes or overlong two-byte leads.
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // Lead bytes from 0xF5 up are refused, and so is a sequence cut off by the end of the text.
    if (c >= 0xF5 || length == 0 || pos + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

bool LooksUtf8(std::string_view text) {
    // A declared charset decides before any byte is inspected.
    if (FindNoCase(text, "charset=utf-8") != std::string_view::npos) return true;
    bool high = false;
    for (size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        size_t length = Utf8Length(text, pos);
        if (length == 0) return false;
        high = true;
        pos += length;
    }
    // Text with no byte above 0x7F and no declaration reports false.
    return high;
}

bool PageIsUtf8(std::string_view page) {
    if (page.starts_with("\xEF\xBB\xBF")) return true;
    constexpr size_t kMetaWindow = 4096;  // the meta charset is looked for in the page's head
    const std::string_view head = page.substr(0, std::min(page.size(), kMetaWindow));
    // Only the first meta tag in the window that holds "charset=" decides; meta tags after it are
    // never read.
    for (size_t at = FindNoCase(head, "<meta"); at != std::string_view::npos; at = FindNoCase(head, "<meta", at + 1)) {
        const std::string_view tag = head.substr(at, TagEnd(head, at) - at);
        size_t charset = FindNoCase(tag, "charset=");
        if (charset == std::string_view::npos) continue;
        // 8 is the length of "charset="; the quotes and blanks after it are skipped, so
        // charset="UTF-8" and charset=utf8 both match.
        size_t from = charset + 8;
        while (from < tag.size() && (tag[from] == '"' || tag[from] == '\'' || tag[from] == ' ')) ++from;
        return StartsWithNoCase(tag, from, "utf-8") || StartsWithNoCase(tag, from, "utf8");
    }
    for (size_t pos = 0; pos < page.size();) {
        // Runs of plain ASCII are passed eight bytes at a time: most pages are mostly ASCII.
        uint64_t eight;
        // memcpy reads eight bytes without alignment needs, and the mask keeps each byte's top
        // bit, so zero means eight ASCII bytes.
        while (pos + 8 <= page.size() && (std::memcpy(&eight, page.data() + pos, 8), (eight & 0x8080808080808080ull) == 0))
            pos += 8;
        if (pos >= page.size()) break;
        if (static_cast<unsigned char>(page[pos]) < 0x80) { ++pos; continue; }
        size_t length = Utf8Length(page, pos);
        if (length == 0) return false;
        pos += length;
    }
    // Unlike LooksUtf8, a page with no high bytes at all counts as UTF-8.
    return true;
}

std::string DecodeCharacterReferences(std::string_view text, bool utf8) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', pos)) {
        out.append(text.substr(pos, amp - pos));
        // `pos` is the first byte not yet copied. Moving it just past the '&' means a rejected
        // reference writes the '&' alone and its name is later copied as plain text.
        pos = amp + 1;
        size_t semicolon = text.find(';', amp + 1);
        // A ';' more than ten bytes on means a name longer than nine characters, which no known
        // reference has.
        if (semicolon == std::string_view::npos || semicolon - amp > 10) {
            out += '&';
            continue;
        }
        std::string_view name = text.substr(amp + 1, semicolon - amp - 1);
        // An empty name, as in "&;", goes to NamedCharacter and yields -1.
        int32_t cp = !name.empty() && name[0] == '#' ? NumericCharacter(name) : NamedCharacter(name);
        // AppendCharacter writes nothing when it returns false, so the '&' is all that is output.
        if (cp < 0 || !AppendCharacter(out, cp, utf8)) {
            out += '&';
            continue;
        }
        pos = semicolon + 1;
    }
    // Copies what follows the last '&' or the last decoded reference.
    out.append(text.substr(pos));
    return out;
}

std::string EncodeAttributeText(std::string_view text) {
    std::string out;
    // The 8 extra bytes leave room for a few references before the string must grow.
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '<': out += "&lt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace qm
