// The exchange record ("a","b",...): its values and their names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::cli {

constexpr size_t kRecordValues = 34;  // a page record has 32
constexpr size_t kProcessingURLValue = 0, kSiteDirectoryValue = 1, kMerchantValue = 2, kIdValue = 3,
                 kDescriptionValue = 4, kTaxableValue = 5, kPriceValue = 6, kFirstAttributeValue = 7,
                 kShippingValue = 13, kShippingMeasureValue = 14, kBuyMethodValue = 27,
                 kQuantityMethodValue = 28, kNoRepeatValue = 29, kQtyValue = 30;

// The values of an exchange record; empty when the text is not one.
std::vector<std::string> RecordValues(std::string_view record);
// The name of value `index` ("processingURL", "siteDirectory", ...).
const char* RecordValueName(size_t index);
// "1", "True", "yes" and "on" (any case) are true.
bool IsTrueValue(std::string_view value);

}  // namespace qm::cli
