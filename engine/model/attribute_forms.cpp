// Older attribute texts rewritten into the current form.
#include "engine/model/attribute_forms.h"

#include <string>

namespace qm {

namespace {

constexpr std::string_view kDesc = "DESC:";
constexpr std::string_view kMerchPda = "merchPDA";
constexpr std::string_view kPredefinedList = "PredefinedList";
constexpr std::string_view kTextarea = "TEXTAREA";

// Plain ASCII test, independent of locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits from `pos`, saturated; `pos` moves past them.
long Digits(std::string_view text, size_t& pos) {
    // Once the value reaches 100000000, further digits are consumed but not added: "1234567890"
    // gives 123456789 and moves `pos` past all ten digits.
    long value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        if (value < 100000000) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return value;
}

}  // namespace

std::string CurrentAttributeForm(std::string_view attribute) {
    size_t bar = attribute.find('|');
    if (bar == std::string_view::npos) return std::string(attribute);
    std::string_view title = attribute.substr(0, bar);
    std::string_view definition = attribute.substr(bar + 1);
    if (definition.starts_with(kDesc)) {
        // The search starts after "DESC:", so a title cannot match. Text after the digits is not
        // kept: "Size|DESC:a merchPDA12 b" becomes "Size|DESC:a PredefinedList12".
        size_t pda = attribute.find(kMerchPda, bar + 1 + kDesc.size());
        if (pda == std::string_view::npos) return std::string(attribute);
        size_t pos = pda + kMerchPda.size();
        size_t digitsStart = pos;
        while (pos < attribute.size() && IsDigit(attribute[pos])) ++pos;
        std::string result(attribute.substr(0, pda));
        result += kPredefinedList;
        result += attribute.substr(digitsStart, pos - digitsStart);
        return result;
    }
    std::string result(title);
    result += "|DESC:|";
    // At least one digit must follow TEXTAREA, so "TEXTAREAx" falls to the dropdown case. Trace
    // "Notes|TEXTAREA4x30rest": rows 4, the 'x' is skipped, columns 30, and the result is
    // "Notes|DESC:|TEXTAREA|4|30|rest".
    if (definition.starts_with(kTextarea) && definition.size() > kTextarea.size() &&
        IsDigit(definition[kTextarea.size()])) {
        size_t pos = kTextarea.size();
        long rows = Digits(definition, pos);
        // The 'x' is optional: "TEXTAREA4" reads columns as 0.
        if (pos < definition.size() && definition[pos] == 'x') ++pos;
        long columns = Digits(definition, pos);
        result += "TEXTAREA|" + std::to_string(rows) + "|" + std::to_string(columns) + "|";
        result += definition.substr(pos);
        return result;
    }
    // The whole older definition becomes the options, with both size fields empty.
    result += "DROPDOWN|||";
    result += definition;
    return result;
}

}  // namespace qm
