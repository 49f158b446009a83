// A small JSON writer for the command-line tool's records.
#pragma once

#include <string>
#include <string_view>

namespace qm::cli {

// `text` as a JSON string literal; bytes above 127 pass through as they are.
std::string JsonString(std::string_view text);
// A JSON string, or null for an absent text.
std::string JsonText(const char* text);

}  // namespace qm::cli
