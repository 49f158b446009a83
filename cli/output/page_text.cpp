// Page text by its character set: finding the set a page declares, decoding page text to UTF-8
// for output, and encoding the user's UTF-8 arguments into the page's set.
#include "cli/output/page_text.h"

#include <iconv.h>

#include <cerrno>

#include "platform/text.h"

namespace qm::cli {

namespace {

constexpr size_t kMetaWindow = 4096;  // the meta charset is looked for in the page's head
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsUtf8Name(const std::string& charset) { return charset == "utf-8" || charset == "utf8"; }

// The value after "charset=" at `at`, lower case, up to a quote, blank, ";" or ">".
std::string CharsetValue(std::string_view head, size_t at) {
    size_t from = at + 8;
    while (from < head.size() && (head[from] == '"' || head[from] == '\'' || head[from] == ' ')) ++from;
    std::string name;
    for (; from < head.size(); ++from) {
        char c = head[from];
        if (c == '"' || c == '\'' || c == ' ' || c == ';' || c == '>' || c == '/') break;
        name += ToLowerAscii(c);
    }
    return name;
}

// The set a converter from `charset` knows it by; latin-1 pages are read as windows-1252, as
// browsers do.
std::string ConverterName(const std::string& charset) {
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "ascii")
        return "WINDOWS-1252";
    return charset;
}

// Runs iconv over the whole text; on a byte it cannot take, `onBad` decides (true: go on).
template <typename OnBad>
bool Convert(iconv_t converter, std::string_view text, std::string& out, OnBad onBad) {
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = ::iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
        if (!onBad(in, inLeft)) return false;
    }
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (!length || i + length > text.size() || (length == 2 && c < 0xC2)) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

std::string PageCharset(std::string_view page) {
    if (page.starts_with("\xEF\xBB\xBF")) return "utf-8";
    if (page.starts_with("\xFF\xFE")) return "utf-16le";
    if (page.starts_with("\xFE\xFF")) return "utf-16be";
    std::string_view head = page.substr(0, std::min(page.size(), kMetaWindow));
    for (size_t at = FindNoCase(head, "<meta"); at != std::string_view::npos; at = FindNoCase(head, "<meta", at + 1)) {
        size_t end = head.find('>', at);
        std::string_view tag = head.substr(at, end == std::string_view::npos ? head.size() - at : end - at);
        size_t charset = FindNoCase(tag, "charset=");
        if (charset == std::string_view::npos) continue;
        std::string name = CharsetValue(tag, charset);
        if (!name.empty()) return name;
    }
    return IsValidUtf8(page) ? "utf-8" : "windows-1252";
}

std::string DecodeToUtf8(std::string_view text, const std::string& charset) {
    if (IsUtf8Name(charset) && IsValidUtf8(text)) return std::string(text);
    std::string from = IsUtf8Name(charset) ? "windows-1252" : ConverterName(charset);
    iconv_t converter = ::iconv_open("UTF-8", from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) converter = ::iconv_open("UTF-8", "WINDOWS-1252");
    std::string out;
    Convert(converter, text, out, [&](char*& in, size_t& left) {
        out += kReplacement;  // a byte the set does not define
        ++in;
        --left;
        return true;
    });
    ::iconv_close(converter);
    return out;
}

std::optional<std::string> EncodeFromUtf8(std::string_view text, const std::string& charset, std::string& bad) {
    if (!IsValidUtf8(text)) {
        bad = "text that is not UTF-8";
        return std::nullopt;
    }
    if (IsUtf8Name(charset)) return std::string(text);
    std::string to = charset == "iso-8859-1" || charset == "latin1" ? "ISO-8859-1" : charset;
    iconv_t converter = ::iconv_open(to.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        bad = "any text (the character set \"" + charset + "\" is unknown)";
        return std::nullopt;
    }
    std::string out;
    bool ok = Convert(converter, text, out, [&](char*& in, size_t& left) {
        size_t length = 1;
        while (length < left && (static_cast<unsigned char>(in[length]) >> 6) == 2) ++length;
        bad = "\"" + std::string(in, length) + "\"";
        return false;
    });
    ::iconv_close(converter);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace qm::cli
