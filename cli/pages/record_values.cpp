// The exchange record ("a","b",...): its values and their names.
#include "cli/pages/record_values.h"

#include "platform/text.h"

namespace qm::cli {

namespace {

// Indexed by a value's position in the record, with 34 names to match kRecordValues. Reordering
// the table renames values without moving them.
constexpr const char* kValueNames[kRecordValues] = {
    "processingURL", "siteDirectory", "merchantID", "id", "description", "taxable", "price",
    "attribute1Title", "attribute1Options", "attribute2Title", "attribute2Options",
    "attribute3Title", "attribute3Options", "shippingAmount", "shippingMeasure", "maxQtyDigits",
    "buttonFilename", "extraText2", "extraText3", "extraText4", "extraText5", "extraText1",
    "imageFilename", "imageWidth", "imageHeight", "extraText6", "extraText7", "buyMethod",
    "quantityMethod", "noRepeat", "qty", "popupWidth", "popupHeight", "reviewCheckoutTarget"};

}  // namespace

// Splits at each `","`. For `"a","b"`, the first value runs from 1 to 2 ("a"), the search resumes
// at 5, no separator is left, and the last value is "b". `""` gives one empty value; a text
// shorter than 2 or not quoted at both ends gives none.
std::vector<std::string> RecordValues(std::string_view record) {
    std::vector<std::string> values;
    if (record.size() < 2 || record.front() != '"' || record.back() != '"') return values;
    size_t pos = 1;
    while (true) {
        size_t end = record.find("\",\"", pos);
        if (end == std::string_view::npos) {
            values.emplace_back(record.substr(pos, record.size() - 1 - pos));
            return values;
        }
        values.emplace_back(record.substr(pos, end - pos));
        pos = end + 3;
    }
}

// Any index past the table gets the generic name "value".
const char* RecordValueName(size_t index) { return index < kRecordValues ? kValueNames[index] : "value"; }

// Only whole-value matches count, so "0", "" and "true " are false.
bool IsTrueValue(std::string_view value) {
    return value == "1" || EqualsNoCase(value, "True") || EqualsNoCase(value, "yes") || EqualsNoCase(value, "on");
}

}  // namespace qm::cli
