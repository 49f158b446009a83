// JSON output of the tool: one document per run, written with nlohmann-json, in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qm::cli {

using Json = nlohmann::ordered_json;

// Prints `document` and a newline on standard output (the run's one JSON document).
void PrintJson(const Json& document);

// Page text as a JSON string: decoded from the page's `charset`.
Json PageString(std::string_view text, const std::string& charset);
// Same for a library text that may be absent (absent is "").
Json PageString(const char* text, const std::string& charset);

// An exchange record ("a","b",...) as an object with named values, decoded from `charset`:
// texts are strings, "taxable" and "noRepeat" are booleans. An error record gives
// {"error": TOKEN}; any other text {"message": TEXT}.
Json RecordJson(std::string_view record, const std::string& charset);

}  // namespace qm::cli
