// Button and site records: initialisation and the parser of the site-settings string.
#include "engine/model/records.h"

#include <cstring>

#include "platform/trace.h"
#include "engine/model/value_sets.h"

namespace qm {

namespace {

// Each ParseRegistryData call overwrites this one record, so a reference from an earlier call sees
// the newest values.
RegistryData g_registryData;  // the library-wide parse result

// strncmp stops at a NUL in `text`, so a shorter text never matches; the comparison is
// case-sensitive.
bool StartsWith(const char* text, std::string_view prefix) {
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

// Used only for the trace; any other number prints as UNDEFINED_CART.
const char* CartTypeName(int32_t type) {
    switch (type) {
        case HOSTED_CART: return "HOSTED_CART";
        case PAYPAL_CART: return "PAYPAL_CART";
        case TWOCHECKOUT_CART: return "TWOCHECKOUT_CART";
        case NOCHEX_CART: return "NOCHEX_CART";
        default: return "UNDEFINED_CART";
    }
}

}  // namespace

void InitImage(Image& image) {
    // Fields are assigned one by one: the record is packed, so no pointer to a field is taken.
    image.nType = IMAGE_PLAIN;
    image.pOrigTag = image.pFollowingText = image.pButtonFilename = kEmptyText;
    image.pButtonWidth = image.pButtonHeight = image.pID = image.pDescription = kEmptyText;
    image.pTaxable = image.pPrice = image.pShippingAmount = image.pShippingMeasure = kEmptyText;
    image.pMaxQtyDigits = kEmptyText;
    // The quantity starts at "1", not at the empty text.
    image.pQty = "1";
    for (size_t i = 0; i < kAttributeSlots; ++i) image.pAttribute[i] = kEmptyText;
    image.pExtraText1 = image.pExtraText2 = image.pExtraText3 = kEmptyText;
    image.pExtraText4 = image.pExtraText5 = kEmptyText;
    image.pImageFilename = image.pImageWidth = image.pImageHeight = kEmptyText;
    image.pExtraText6 = image.pExtraText7 = kEmptyText;
    image.pAddToOrderMethod = image.pQuantityMethod = kEmptyText;
    image.bNoRepeat = 0;
    image.pSpecialCommands = kEmptyText;
    image.pPopUpInput = nullptr;
    image.nPopupHeight = 0;
    image.nPopupWidth = 0;
    image.pReviewCheckoutTarget = kEmptyText;
}

WebSite EmptyWebSite() {
    return WebSite{kEmptyText, kEmptyText, kEmptyText, kEmptyText, UNDEFINED_CART, kEmptyText};
}

// Trace: "A||C" gives three fields, A, "" and C; "A|B|" gives two, because the closing bar starts
// none. Unused entries stay null.
SettingsFields SplitSettingsFields(std::string& work) {
    SettingsFields fields;
    char* text = work.data();
    char* end = text + work.size();
    char* start = text;
    if (start == end) return fields;  // an empty string has no field
    while (fields.count < SettingsFields::kMax) {
        fields.field[fields.count++] = start;
        // The last field is taken before any bar is looked for, so field 12 keeps the rest of the
        // string, bars included.
        if (fields.count == SettingsFields::kMax) break;
        char* bar = static_cast<char*>(std::memchr(start, '|', static_cast<size_t>(end - start)));
        if (!bar) break;
        *bar = '\0';
        start = bar + 1;
        if (start == end) break;  // a closing bar starts no further field
    }
    return fields;
}

RegistryData& ParseRegistryData(const char* siteSettings, std::string& work) {
    SettingsFields fields = SplitSettingsFields(work);
    const char* endOfText = work.c_str() + work.size();
    // A missing field reads as the NUL at the end of `work`, an empty text rather than null.
    // Splitting only replaces bars with NULs, so the size is unchanged and this pointer is the
    // terminator.
    auto field = [&](size_t i) { return i < fields.count ? fields.field[i] : endOfText; };
    for (size_t i = 0; i < SettingsFields::kMax; ++i)
        WriteTraceF("records ParseRegistryData, field %zu %s.", i, field(i));

    RegistryData& data = g_registryData;
    // Resetting the record means values from an earlier call's cart type do not linger; the
    // non-hosted branches leave the hosted fields null.
    data = RegistryData{};
    data.pSiteSettings = siteSettings;
    const char* first = field(0);
    // Trace "PayPalme@x": the cart is PAYPAL_CART and both identifiers point to "me@x". The
    // 2Checkout branch sets no identifier, so its pMerchantID stays null.
    if (StartsWith(first, kPayPalPrefix)) {
        data.nCartType = PAYPAL_CART;
        data.pNonQuillmartCartID = data.pMerchantID = first + kPayPalPrefix.size();
    } else if (StartsWith(first, kTwoCheckoutPrefix)) {
        data.nCartType = TWOCHECKOUT_CART;
    } else if (StartsWith(first, kNochexPrefix)) {
        data.nCartType = NOCHEX_CART;
        data.pNonQuillmartCartID = data.pMerchantID = first + kNochexPrefix.size();
    } else {
        data.nCartType = HOSTED_CART;
        data.pMerchantID = first;
        data.pProcessingURL = field(1);
        data.pSiteDirectory = field(2);
        data.pBuyButtonMethod = field(6);
        data.pQuantityMethod = field(7);
        data.pPopUpWidthValue = field(10);
        data.pPopUpHeightValue = field(11);
    }
    WriteTraceF("records ParseRegistryData, nCartType %s, pBuyButtonMethod %s, pQuantityMethod %s.",
                CartTypeName(data.nCartType),
                data.pBuyButtonMethod ? data.pBuyButtonMethod : "(null)",
                data.pQuantityMethod ? data.pQuantityMethod : "(null)");
    return data;
}

// Reading stops at the first non-digit: "12px" gives 12 and "-5" gives 0. The check after each
// digit keeps the int64 value from ever exceeding about ten times INT32_MAX, so "99999999999"
// returns INT32_MAX.
int32_t LeadingNumber(const char* text) {
    if (!text) return 0;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

// Trace: "640" gives 640, while "0", "abc" and null give `fallback`.
int32_t PopupSize(const char* text, int32_t fallback) {
    int32_t value = LeadingNumber(text);
    return value > 0 ? value : fallback;
}

}  // namespace qm
