// Page text by its character set: finding the set a page declares, decoding page text to UTF-8
// for output, and encoding the user's UTF-8 arguments into the page's set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::cli {

// The page's character set, lower case: from a byte-order mark or its meta charset; else
// "utf-8" when the bytes are valid UTF-8, else "windows-1252".
std::string PageCharset(std::string_view page);

bool IsValidUtf8(std::string_view text);

// `text` in `charset` as UTF-8; bytes that do not decode become U+FFFD.
std::string DecodeToUtf8(std::string_view text, const std::string& charset);

// The UTF-8 `text` in `charset`; nothing when `text` is not UTF-8 or holds a character the set
// cannot hold (`bad` then names it).
std::optional<std::string> EncodeFromUtf8(std::string_view text, const std::string& charset, std::string& bad);

}  // namespace qm::cli
