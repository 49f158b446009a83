// Page texts as UTF-8: the page's own character set (its byte-order mark or meta charset),
// else UTF-8 where valid, else windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace qm::cli::audit {

enum class Charset { Utf8, Windows1252, Latin1 };

bool IsValidUtf8(std::string_view text);

// The character set of a page, decided once per page.
Charset PageCharset(std::string_view page);

// One text of the page in UTF-8; bytes that are not valid in `charset` become U+FFFD.
std::string ToUtf8(std::string_view text, Charset charset);

}  // namespace qm::cli::audit
