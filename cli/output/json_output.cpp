// JSON output of the tool: one document per run, written with nlohmann-json, in UTF-8.
#include "cli/output/json_output.h"

#include <cstdio>

#include "cli/output/page_text.h"
#include "cli/pages/record_values.h"

namespace qm::cli {

void PrintJson(const Json& document) {
    std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

Json PageString(std::string_view text, const std::string& charset) { return DecodeToUtf8(text, charset); }

Json PageString(const char* text, const std::string& charset) {
    return PageString(std::string_view(text ? text : ""), charset);
}

Json RecordJson(std::string_view record, const std::string& charset) {
    std::vector<std::string> values = RecordValues(record);
    // Only a record with kRecordValues values, or the short form with two fewer, is read as
    // values. Any other text becomes a message.
    if (values.size() != kRecordValues && values.size() != kRecordValues - 2)
        return Json{{"message", PageString(record, charset)}};
    // An error record keeps only its first value, the token.
    if (values[0].starts_with("ERROR_")) return Json{{"error", values[0]}};
    Json object = Json::object();
    for (size_t i = 0; i < values.size(); ++i) {
        // In the short form the loop stops before its last value, so that value gets no name.
        if (values.size() == kRecordValues - 2 && i == kRecordValues - 3) break;  // always empty here
        const char* name = RecordValueName(i);
        // These two values become booleans through IsTrueValue; the others are decoded as text.
        if (i == kTaxableValue || i == kNoRepeatValue)
            object[name] = IsTrueValue(values[i]);
        else
            object[name] = PageString(values[i], charset);
    }
    return object;
}

}  // namespace qm::cli
