// Button and site records: initialisation and the parser of the site-settings string.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "quillmart/utility.h"

namespace qm {

// Entries of Image.pAttribute. The record is packed: index its arrays, never bind references.
inline constexpr size_t kAttributeSlots = 10;

// The one shared empty text that initialised records point to.
inline constexpr const char* kEmptyText = "";

// Parsed site settings; points into the caller's working copy of the settings string.
struct RegistryData {
    int32_t nCartType = UNDEFINED_CART;
    const char* pSiteSettings = nullptr;
    const char* pNonQuillmartCartID = nullptr;
    const char* pProcessingURL = nullptr;
    const char* pSiteDirectory = nullptr;
    const char* pMerchantID = nullptr;
    const char* pBuyButtonMethod = nullptr;
    const char* pQuantityMethod = nullptr;
    const char* pPopUpWidthValue = nullptr;
    const char* pPopUpHeightValue = nullptr;
};

// Sets the initial values of a button record; the reserved lists are left untouched.
void InitImage(Image& image);

// A site record with empty texts and cart type 0.
WebSite EmptyWebSite();

// The positional fields of a site-settings string, split at "|" in place.
struct SettingsFields {
    static constexpr size_t kMax = 13;  // the 13th field keeps any further bars
    std::array<const char*, kMax> field{};  // null where the string has no such field
    size_t count = 0;
};

// Splits `work` (a writable copy of the settings string) in place: each "|" that ends one of
// the first 12 fields becomes NUL.
SettingsFields SplitSettingsFields(std::string& work);

// Parses the settings string into the library-wide record, cutting `work` (a copy of
// `siteSettings`) in place. Never fails: an empty string is a hosted cart with no identifier.
RegistryData& ParseRegistryData(const char* siteSettings, std::string& work);

// Decimal digits at the start of `text` (absent or none: 0), saturated to 32 bits.
int32_t LeadingNumber(const char* text);
// A pop-up size from an argument: its leading number, or `fallback` when that is not above 0.
int32_t PopupSize(const char* text, int32_t fallback);

}  // namespace qm
