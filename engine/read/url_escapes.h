// Decoding of the escapes the link writers use ("%20", "0x22", "\x27", ...), in place.
#pragma once

#include <string>

namespace qm {

// Rewrites the NUL-terminated `text` in place: "%20" "%22" "%26" "%27" become a blank, a double
// quote, "&" and a single quote; "0x" or "\x" with one or two hexadecimal digits (0-9, A-F)
// becomes that byte. Other "%" escapes, and a "0x" or "\x" without a digit, stay as they are.
// Returns the new length.
size_t DecodeUrlEscapes(char* text);

// The same on a string.
void DecodeUrlEscapes(std::string& text);

}  // namespace qm
