// Importing the buy forms of other carts into a button record through a tag mapping, and
// learning such a mapping from a sample form.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/read/hypertext_reader.h"
#include "quillmart/utility.h"

namespace qm {

// The built-in mappings: own item keys paired with the foreign field names.
inline constexpr std::string_view kPayPalTagMapping =
    "itemID=item_number&itemDescription=item_name&itemPrice=amount&itemShippingAmount=shipping"
    "&itemShippingAmount=shipping2&itemShippingMeasure=pounds&itemAttribute0=on0"
    "&itemAttribute1=on1&itemAttribute2=on2&itemQty=add&itemCurrency=currency_code"
    "&NonQuillmartCartID=business&ReviewCheckout=display";
inline constexpr std::string_view kJacTagMapping =
    "itemID=sku&itemDescription=description&itemTaxable=taxable&itemPrice=price"
    "&itemShippingMeasure=weight";
// Fields that are alternatives for one key are joined by "|".
inline constexpr std::string_view kTwoCheckoutTagMapping =
    "NonQuillmartCartID=sid&itemID=product_id|cart_order_id&itemQty=quantity"
    "&itemPrice=total|li_0_price&itemDescription=li_0_name";
inline constexpr std::string_view kNochexTagMapping =
    "NonQuillmartCartID=merchant_id|email&itemPrice=amount&itemDescription=description&itemID=order_id";
// The library's own forms: every key maps to itself.
inline constexpr std::string_view kOwnFormMapping = "QuillmartButton";

// A built-in mapping by its name ("PayPal", "JAC", "2Checkout", "NOCHEX", any case, or
// "QuillmartButton"); other texts are mappings themselves and are given back.
std::string_view NamedMapping(std::string_view nameOrMapping);

// The cart of a form, from its action's domain; a form posting elsewhere (a script cart's
// "#") whose fields say PayPal ("cmd" "_cart" or "_xclick" and "business") is a PayPal form.
// UNDEFINED_CART when neither tells.
int32_t FormCart(std::string_view form);
// The built-in mapping for a cart's forms (empty for a cart without one).
std::string_view CartMapping(int32_t cart);
// The cart a mapping imports for: the cart of a built-in mapping (by text or name), else the
// cart of the form itself (FormCart).
int32_t MappingCart(std::string_view mapping, std::string_view form);
// The mapping for importing `form`: `given` when there is one, else the built-in mapping of the
// form's cart, else `fallback`.
std::string_view ChooseFormMapping(std::string_view form, std::string_view given, std::string_view fallback);

// What an import leaves for the Add/Modify operation, which writes the converted button.
struct ConversionValues {
    std::string imageFilename, imageWidth, imageHeight;  // the last image input
    std::string submitCaption;                           // VALUE of the last submit input
    std::string preSubmitText, postSubmitText;           // text outside fields, before / after
};

struct ImportState {
    static constexpr size_t kAttributeArea = 1024;  // bytes for composed attribute texts
    std::string copy;
    Image image{};
    std::deque<std::string> texts;  // field values and composed texts the record points to
    std::string account;
    ConversionValues conversion;
};

ImportState& Imports();
void ResetImports();
// Clears the conversion values (ours and the writers' copy) before an import whose result
// will be written.
void ClearConversionValues();
// Hands the submit caption and picture size of the last import to the button writers.
void PassConversionValuesToWriters();

// Imports the form `form` with `mapping` ("QuillmartButton" or "key=field&..."). `selection`
// is -1 until the form has been read, then 0; `imageCount` counts the image and submit inputs
// with a picture. `site.pNonQuillmartCartID` receives the payment account. Messages: nested
// FORM tags, an image input without SRC or a submit input without VALUE. Character references
// decode into the page's set when `pageUtf8` tells it (PageIsUtf8), else into the set the form
// text itself looks written in (a caller with the form alone).
Image& ConvertFormData(std::string_view form, int& selection, int& imageCount, WebSite& site,
                       SpecialCommandsBuffer special, std::string_view mapping,
                       std::optional<bool> pageUtf8 = std::nullopt);

// Learns a mapping from a sample form in which the merchant typed known values ("key=value"
// pairs joined by "|"). Nothing when the form is empty, no values are given ("No item values"
// is shown) or no form names the item identifier.
std::optional<std::string> LearnCustomTags(std::string_view form, const char* sampleValues);

}  // namespace qm
