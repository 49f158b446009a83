// The texts and numbers that the writers and readers of button code share.
#pragma once

#include <string_view>

#include "quillmart/utility.h"

namespace qm {

// Buy methods (Image.pAddToOrderMethod).
inline constexpr std::string_view kBuyStayPut = "StayPut";
inline constexpr std::string_view kBuyReviewCheckout = "ReviewCheckout";
inline constexpr std::string_view kBuyAddPopUp = "AddPopUp";
inline constexpr std::string_view kBuyAddAndCheckout = "AddAndCheckout";
inline constexpr std::string_view kBuyCheckout = "Checkout";

// Quantity methods (Image.pQuantityMethod); a second item may also use "Checkbox".
inline constexpr std::string_view kQuantityEdit = "Edit";
inline constexpr std::string_view kQuantityFixed = "Fixed";
inline constexpr std::string_view kQuantityCheckbox = "Checkbox";

// Attribute kinds, found as the first "|KIND" after "DESC:" in an attribute text.
inline constexpr std::string_view kAttributeDescMarker = "DESC:";
inline constexpr std::string_view kAttributeKinds[] = {"DROPDOWN", "TEXTAREA", "RADIO", "CHECKBOX",
                                                       "EDITABLE"};

// Site-settings string prefixes that name a payment service (compared exactly).
inline constexpr std::string_view kPayPalPrefix = "PayPal";
inline constexpr std::string_view kTwoCheckoutPrefix = "2Checkout";
inline constexpr std::string_view kNochexPrefix = "NOCHEX";

// Pop-up sizes given to a record built from arguments when the value is not above 0.
inline constexpr int32_t kDefaultPopupWidth = 550;
inline constexpr int32_t kDefaultPopupHeight = 500;

}  // namespace qm
