// Decoding of the escapes the link writers use, in place.
#include "engine/read/url_escapes.h"

namespace qm {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower-case digits are not part of the encoding
}

char PercentEscape(const char* at) {
    if (at[0] != '%' || at[1] != '2') return 0;
    switch (at[2]) {
        case '0': return ' ';
        case '2': return '"';
        case '6': return '&';
        case '7': return '\'';
        case 'B': return '+';
        default: return 0;
    }
}

int AnyHexDigit(char c) {
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return HexDigit(c);
}

// A standard "%XX" escape (either case) at `at`: the byte, or -1.
int StandardEscape(const char* at) {
    if (at[0] != '%') return -1;
    int high = AnyHexDigit(at[1]);
    if (high < 0) return -1;
    int low = AnyHexDigit(at[2]);
    return low < 0 ? -1 : high * 16 + low;
}

size_t Decode(char* text, bool standard) {
    if (!text) return 0;
    char* out = text;
    const char* in = text;
    while (*in) {
        if (standard) {
            if (*in == '+') {
                *out++ = ' ';
                ++in;
                continue;
            }
            if (int byte = StandardEscape(in); byte >= 0) {
                *out++ = static_cast<char>(byte);
                in += 3;
                continue;
            }
        } else if (char c = PercentEscape(in)) {
            *out++ = c;
            in += 3;
            continue;
        }
        if ((in[0] == '0' || in[0] == '\\') && in[1] == 'x') {
            int high = HexDigit(in[2]);
            if (high >= 0) {
                // One digit is the whole value; two make the byte.
                int low = HexDigit(in[3]);
                *out++ = static_cast<char>(low >= 0 ? high * 16 + low : high);
                in += low >= 0 ? 4 : 3;
                continue;
            }
            // Without a digit the text is no escape and is kept: removing it would lose
            // characters the writer never encoded.
        }
        *out++ = *in++;
    }
    *out = '\0';
    return static_cast<size_t>(out - text);
}

}  // namespace

size_t DecodeUrlEscapes(char* text) { return Decode(text, false); }

size_t DecodeStandardEscapes(char* text) { return Decode(text, true); }

void DecodeUrlEscapes(std::string& text) {
    text.resize(DecodeUrlEscapes(text.data()));
}

}  // namespace qm
