// Page texts as UTF-8 by the page's character set.
#include "cli/audit/text_decoding.h"

#include <cstdint>

#include "platform/text.h"

namespace qm::cli::audit {

namespace {

// windows-1252 bytes 0x80-0x9F; 0 where the code page leaves a byte undefined.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Encodes in one to three bytes, so only code points below U+10000. Callers pass Latin-1 or
// windows-1252 values and U+FFFD, which are all below it. U+20AC becomes E2 82 AC.
void AppendCodePoint(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at `pos`, 0 when it is not one.
size_t Utf8SequenceAt(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) return 1;
    // Leads 0x80–0xC1 (continuation bytes and overlong two-byte forms) and 0xF5 and above get
    // length 0.
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the text is invalid.
    if (!length || pos + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    if (lead == 0xE0 && byte(pos + 1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(pos + 1) >= 0xA0) return 0;  // surrogates
    // An F0 lead with a second byte below 0x90 is an overlong four-byte form.
    if (lead == 0xF0 && byte(pos + 1) < 0x90) return 0;
    // An F4 lead with a second byte of 0x90 or more would exceed U+10FFFF.
    if (lead == 0xF4 && byte(pos + 1) >= 0x90) return 0;
    return length;
}

// The charset named by a meta tag in the page's head (first 4 KB), or empty.
std::string_view MetaCharset(std::string_view page) {
    std::string_view head = page.substr(0, 4096);
    size_t at = FindNoCase(head, "charset=");
    if (at == std::string_view::npos) return {};
    // 8 is the length of "charset=". Skipping quotes handles both charset="utf-8" and
    // charset=utf-8. `charset="UTF-8">` yields "UTF-8".
    size_t start = at + 8;
    while (start < head.size() && (head[start] == '"' || head[start] == '\'')) ++start;
    size_t end = start;
    while (end < head.size() && (isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_'))
        ++end;
    return head.substr(start, end - start);
}

}  // namespace

// Empty text counts as valid.
bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) { ++pos; continue; }
        size_t length = Utf8SequenceAt(text, pos);
        if (!length) return false;
        pos += length;
    }
    return true;
}

// Order of precedence: a byte-order mark, then the meta name. Any named charset other than the
// UTF-8, Latin-1 and us-ascii names is read as windows-1252, so "shift_jis" gives Windows1252.
// With no name, or us-ascii, the whole page is tested for valid UTF-8.
Charset PageCharset(std::string_view page) {
    if (page.starts_with("\xEF\xBB\xBF")) return Charset::Utf8;
    std::string_view named = MetaCharset(page);
    if (EqualsNoCase(named, "utf-8") || EqualsNoCase(named, "utf8")) return Charset::Utf8;
    if (EqualsNoCase(named, "iso-8859-1") || EqualsNoCase(named, "latin1")) return Charset::Latin1;
    if (!named.empty() && !EqualsNoCase(named, "us-ascii")) return Charset::Windows1252;
    return IsValidUtf8(page) ? Charset::Utf8 : Charset::Windows1252;
}

std::string ToUtf8(std::string_view text, Charset charset) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) { out += static_cast<char>(c); ++pos; continue; }
        // An invalid byte becomes one U+FFFD and only that byte is skipped. So a cut-off E2 82
        // gives two replacements, one per byte.
        if (charset == Charset::Utf8) {
            size_t length = Utf8SequenceAt(text, pos);
            if (length) out.append(text.substr(pos, length));
            else AppendCodePoint(out, 0xFFFD);
            pos += length ? length : 1;
            continue;
        }
        uint32_t code = c;
        // Only 0x80–0x9F differ from Latin-1. Bytes 0xA0–0xFF are their own code points in both
        // charsets.
        if (charset == Charset::Windows1252 && c < 0xA0) code = kWindows1252High[c - 0x80] ? kWindows1252High[c - 0x80] : 0xFFFD;
        AppendCodePoint(out, code);
        ++pos;
    }
    return out;
}

}  // namespace qm::cli::audit
