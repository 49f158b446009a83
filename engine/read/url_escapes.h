// Decoding of the escapes the link writers use ("%20", "0x22", "\x27", ...), in place.
#pragma once

#include <string>

namespace qm {

// Rewrites the NUL-terminated `text` in place: "%20" "%22" "%26" "%27" "%2B" become a blank, a
// double quote, "&", a single quote and "+"; "0x" or "\x" with one or two hexadecimal digits (0-9, A-F)
// becomes that byte. Other "%" escapes, and a "0x" or "\x" without a digit, stay as they are.
// Returns the new length.
size_t DecodeUrlEscapes(char* text);

// The payment services' decoding, in place: every "%XX" (either case) becomes its byte and "+"
// a blank, as the services' form decoders do; the old "0x"/"\x" escapes of pages written
// before are decoded as above. Returns the new length.
size_t DecodeStandardEscapes(char* text);

// The same on a string.
void DecodeUrlEscapes(std::string& text);

}  // namespace qm
