// The button data exchange record: the quoted, comma-separated values of one button that the
// editor program fills its dialog from; the page settings of the last checked page; the
// button-type answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/read/hypertext_reader.h"
#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace qm {

// Settings of the first cart link of the last checked page, kept in texts of fixed sizes
// (longer values are cut to fit): processing URL and site directory 65 bytes, merchant
// identifier 33, settings string 257, account 257, terminators included.
struct PageSettings {
    static constexpr size_t kUrlSize = 65, kDirectorySize = 65, kMerchantSize = 33;
    static constexpr size_t kSettingsSize = 257, kAccountSize = 257;
    std::string processingURL, siteDirectory, merchantID, siteSettings, account;
    int32_t cart = UNDEFINED_CART;
};

struct ExchangeState {
    PageSettings page;
    NameValueList pageVariables;  // variables a page sets while it is scanned
};

ExchangeState& Exchanges();
void ResetExchanges();

// Empties the page settings; fills them from a read link (texts cut to their sizes).
void ResetPageSettings();
void SetPageSettings(const WebSite& site);

// Value counts of the two record layouts.
inline constexpr size_t kShoppingRecordValues = 32;
inline constexpr size_t kHypertextRecordValues = 34;

// The record of a button: values 1 to 3 from `site`, the rest from `image`; with 34 values the
// pop-up sizes and the checkout target close it. The text grows as needed (never cut).
std::string ExchangeRecord(const WebSite& site, const Image& image, size_t valueCount);
// All values empty except the token (value 1) and "1" (value 31).
std::string ErrorRecord(std::string_view token, size_t valueCount);
// "ERROR_NO_IMAGE" for -1, "ERROR_MULTIPLE_IMAGES" for -2, "ERROR_IMAGE_INSIDE_LINK" for
// other negative indicators.
std::string_view ErrorToken(int indicator);

// The 32-value record of the selected picture of a whole page (or the error record).
std::string GetShoppingData(std::string_view page, const char* fileName);

// The 34-value record of one selected block under `action`; a message text without action.
// `defaultSpecialCommands` (may be null) fills an empty special-commands buffer for a new
// hosted-cart button.
std::string GetHypertextRecord(std::string_view block, SpecialCommandsBuffer special,
                               const char* action, const char* defaultSpecialCommands);

// BstrConvertFormData: imports `form` with `mapping` and writes the 34-value record; with
// the action "AddToOrderOld" the first three attributes are first brought into the current
// form. The conversion values are handed to the writers.
std::string ConvertFormRecord(std::string_view form, SpecialCommandsBuffer special,
                              const char* action, std::string_view mapping);

// The default special commands set by SetSpecialCommands (empty when none).
std::string DefaultSpecialCommandsText();

// "NoButton", "QuillmartButton", "KeepSettings" or "cartword,Kind". `cart` receives the cart
// number found (1 hosted, 2 PayPal, 5 JAC, 6 CCNOW, 0 none) when not null; `otherPayment` the
// first 2Checkout or NOCHEX code met (3, 4 or 0), which the answer does not name.
std::string DetermineButtonType(std::string_view block, const char* currentInput,
                                int32_t* cart = nullptr, int32_t* otherPayment = nullptr);

}  // namespace qm
