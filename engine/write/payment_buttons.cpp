// Buy links for the payment services PayPal, 2Checkout and NOCHEX.
#include "engine/write/payment_buttons.h"

#include "platform/text.h"
#include "platform/trace.h"
#include "engine/write/button_common.h"
#include "engine/model/button_state.h"
#include "engine/model/service_addresses.h"
#include "engine/model/value_sets.h"
#include "engine/scan/tag_attributes.h"

namespace qm {

namespace {

// Exact, case-sensitive comparison of the text (taken through View) with the word, so "true" does
// not match "True".
bool Is(const char* text, std::string_view word) { return View(text) == word; }

// Settings fields are positional, and an index at or past `count` yields null. Callers pass that
// null to Filled or AddIf, so a missing field acts like an empty one. For example, with five
// fields, Field(fields, 7) is null and the PayPal currency falls back to "USD".
const char* Field(const SettingsFields& fields, size_t i) { return i < fields.count ? fields.field[i] : nullptr; }

// An unfilled value adds neither key nor value, so the optional parameter is left out of the link
// entirely rather than sent empty.
void AddIf(std::string& out, std::string_view key, const char* value) {
    if (!Filled(value)) return;
    out += key;
    out += value;
}

// Start of every payment link: leading text and old link taken apart.
std::string LinkStart(const OldLink& old, std::string_view address) {
    // The old leading text comes first so that whatever stood before the replaced link survives.
    // The query text follows the address directly: PayPal's starts with "cmd=", while 2Checkout
    // and NOCHEX add their own "?".
    std::string out;
    out += old.leading;
    out += "<A HREF=\"";
    out += address;
    return out;
}

// Closing quote, target, old anchor data, tag end and the link's content.
void CloseLink(std::string& out, const Image& image, const OldLink& old, bool linkOrPicture) {
    // Closes the HREF value that LinkStart opened. The optional target goes before the old anchor
    // data and the tag end.
    out += '"';
    if (Filled(image.pReviewCheckoutTarget)) out += " TARGET=\"" + FormValue(image.pReviewCheckoutTarget) + "\"";
    CloseLinkTag(out, old, false);
    AppendLinkTail(out, image, old, linkOrPicture, false);
}

// Field slots used here: 7 is the currency, 9 set to "True" turns off the note and allows the note
// caption from slot 6, 10 set to "True" repeats the shipping amount, and 8 is the handling fee.
void AppendPayPalItem(std::string& out, const Image& image, const SettingsFields& fields) {
    out += "&item_number=" + EncodeStandard(View(image.pID));
    if (Present(image.pDescription)) out += "&item_name=" + EncodeStandard(image.pDescription);
    if (Present(image.pPrice)) {
        // The price is checked first, then written into the link without encoding.
        CheckPrice(image.pPrice);
        out += "&amount=" + std::string(image.pPrice);
    }
    if (!Present(image.pTaxable)) out += "&tax=0.00";
    out += "&currency_code=" + std::string(Filled(Field(fields, 7)) ? Field(fields, 7) : "USD");
    if (Is(Field(fields, 9), "True")) {
        out += "&no_note=1";
        AddIf(out, "&cn=", Field(fields, 6));
    }
    // Computed once because the shipping parameters are written in two places, before and after
    // the quantity and attributes.
    const bool shipping = Filled(image.pShippingAmount);
    if (shipping) {
        out += "&shipping2=" + std::string(image.pShippingAmount);
        AddIf(out, "&pounds=", image.pShippingMeasure);
    } else {
        out += "&no_shipping=0";
    }
    // The edit quantity method lets the buyer choose the quantity; otherwise the fixed quantity
    // goes in, or "1" when none is filled.
    if (Is(image.pQuantityMethod, kQuantityEdit)) out += "&undefined_quantity=1";
    else out += "&add=" + std::string(Filled(image.pQty) ? image.pQty : "1");
    // Attribute slot i becomes "on<i>", so slot 1 gives "&on1=" plus its encoded text. Empty slots
    // are skipped, which can leave gaps in the numbering.
    for (int i = 0; i < 3; ++i)
        if (Filled(image.pAttribute[i])) out += "&on" + std::to_string(i) + "=" + EncodeStandard(image.pAttribute[i]);
    if (shipping) {
        out += "&shipping=" + std::string(image.pShippingAmount);
        if (Is(Field(fields, 10), "True")) out += "&shipping2=" + std::string(image.pShippingAmount);
    }
    // The stay-put buy method is passed on as its own query parameter.
    if (Is(image.pAddToOrderMethod, kBuyStayPut)) out += "&BuyMethod=StayPut";
    AddIf(out, "&handling=", Field(fields, 8));
}

// The picture input of a converted form as the link's picture.
void AppendFormPicture(std::string& out, std::string_view input) {
    // Keeps the input tag from "src=" up to its closing ">". For example, `<input type=image
    // src="b.gif">` gives `<img src="b.gif" border=0></a>`.
    size_t src = FindNoCase(input, "src=");
    // The tag's end, where a ">" inside a quoted value does not count.
    size_t close = TagEnd(input, 0);
    // Step back over the ">" so that only the attributes remain; this happens only when the end
    // lies past "src=".
    if (close > src && close <= input.size() && input[close - 1] == '>') --close;
    std::string_view attributes = input.substr(src, close > src ? close - src : 0);
    out += "<img ";
    out += attributes;
    // A border of 0 is added only when the form's picture sets no border of its own.
    if (FindNoCase(attributes, "border=") == std::string_view::npos) out += " border=0";
    out += "></a>";
}

}  // namespace

// pageBaseName is not used. formFlag means `html` is a form to be turned into a link instead of an
// old link to be taken apart.
std::string OutputPayPalHypertextButtonCode(const char* action, Image& image, std::string_view html,
                                            const char* /*pageBaseName*/, bool linkOrPicture,
                                            const SettingsFields& fields, bool formFlag) {
    const char* seller = Field(fields, 1);
    // The shared ButtonState flag makes the missing-seller message appear once; later refusals
    // stay silent and still return the page text unchanged.
    if (!Filled(seller)) {
        ButtonState& state = Buttons();
        if (!state.payPalMessageShown) ShowError("PayPal seller e-mail not set.", kUtilityCaption);
        state.payPalMessageShown = true;
        return std::string(html);
    }
    // Only the first eight characters are compared, so any action beginning with "Checkout" counts
    // here. The 2Checkout and NOCHEX writers need exactly "Checkout".
    const int type = WorkingType(image, View(action).substr(0, 8) == "Checkout");
    if (!CheckButtonType(image, type)) return std::string(html);

    OldLink old;
    std::string_view pictureInput;
    // The form's elements are stripped: the remaining text becomes the leading text, and any
    // picture input is captured for use as the link's content.
    if (formFlag) old.leading = StripFormElements(html, &pictureInput);
    else if (linkOrPicture && !html.empty()) old = SplitOldLink(html);
    std::string out = LinkStart(old, kPayPalPurchase.address);
    out += "cmd=_cart&business=";
    out += EncodeStandard(seller);  // an address may hold "+", which the service would read as a blank
    // An add-item button gets the item data and a review button gets "display=1"; any other type
    // carries only the seller.
    if (type == IMAGE_ADD_ITEM) AppendPayPalItem(out, image, fields);
    else if (type == IMAGE_REVIEW_ORDER) out += "&display=1";
    AppendGenerator(out, false);
    // Return, cancel and logo addresses come from slots 3, 4 and 5 and always close the query.
    AddIf(out, "&return=", Field(fields, 3));
    AddIf(out, "&cancel_return=", Field(fields, 4));
    AddIf(out, "&image_url=", Field(fields, 5));
    // A converted form's picture becomes the link content, closed by AppendFormPicture's "</a>". A
    // form without a picture falls back to the ordinary tail, written as a plain link.
    if (formFlag && !pictureInput.empty()) {
        out += '"';
        if (Filled(image.pReviewCheckoutTarget)) out += " TARGET=\"" + FormValue(image.pReviewCheckoutTarget) + "\"";
        CloseLinkTag(out, old, true);
        AppendFormPicture(out, pictureInput);
    } else if (formFlag) {
        out += '"';
        if (Filled(image.pReviewCheckoutTarget)) out += " TARGET=\"" + FormValue(image.pReviewCheckoutTarget) + "\"";
        CloseLinkTag(out, old, true);
        AppendLinkTail(out, image, old, false, false);
    } else {
        CloseLink(out, image, old, linkOrPicture);
    }
    WriteTraceF("engine-payment OutputPayPalHypertextButtonCode, %zu characters written.", out.size());
    return out;
}

std::string Output2CheckoutHypertextButtonCode(const char* action, Image& image, std::string_view html,
                                               const char* /*pageBaseName*/, bool linkOrPicture,
                                               const SettingsFields& fields) {
    // Here the seller is in slot 3. Unlike PayPal, the message is shown on every refusal.
    const char* seller = Field(fields, 3);
    if (!Filled(seller)) {
        ShowError("2Checkout seller number not set.", kUtilityCaption);
        return std::string(html);
    }
    const int type = WorkingType(image, Is(action, "Checkout"));
    if (!CheckButtonType(image, type)) return std::string(html);
    OldLink old;
    if (linkOrPicture && !html.empty()) old = SplitOldLink(html);
    std::string out = LinkStart(old, kTwoCheckoutPurchase.address);
    out += "?x_Login=";
    out += EncodeStandard(seller);  // an address may hold "+", which the service would read as a blank
    out += "&x_Show_Form=PAYMENT_FORM";
    AddIf(out, "&x_Color_Background=", Field(fields, 5));
    AddIf(out, "&x_Color_Link=", Field(fields, 6));
    AddIf(out, "&x_Color_Text=", Field(fields, 7));
    // A receipt address in slot 4 brings its link method along with it.
    if (Filled(Field(fields, 4))) out += "&x_Receipt_Link_Method=LINK&x_Receipt_Link_URL=" + std::string(Field(fields, 4));
    out += "&x_Email_Customer=TRUE&x_Email_Merchant=TRUE";
    // Unlike PayPal, the amount is written even when the price is not present.
    if (type == IMAGE_ADD_ITEM) {
        out += "&x_Invoice_Num=" + EncodeStandard(View(image.pID));
        if (Present(image.pDescription)) out += "&x_Description=" + EncodeStandard(image.pDescription);
        CheckPrice(image.pPrice);
        out += "&x_Amount=" + std::string(View(image.pPrice));
    }
    AppendGenerator(out, false);
    CloseLink(out, image, old, linkOrPicture);
    WriteTraceF("engine-payment Output2CheckoutHypertextButtonCode, %zu characters written.", out.size());
    return out;
}

// Same order as the 2Checkout writer, with the seller e-mail in slot 1 and fewer optional
// parameters.
std::string OutputNochexHypertextButtonCode(const char* action, Image& image, std::string_view html,
                                            const char* /*pageBaseName*/, bool linkOrPicture,
                                            const SettingsFields& fields) {
    const char* seller = Field(fields, 1);
    if (!Filled(seller)) {
        ShowError("NOCHEX seller e-mail not set.", kUtilityCaption);
        return std::string(html);
    }
    const int type = WorkingType(image, Is(action, "Checkout"));
    if (!CheckButtonType(image, type)) return std::string(html);
    OldLink old;
    if (linkOrPicture && !html.empty()) old = SplitOldLink(html);
    std::string out = LinkStart(old, kNochexCheckout.address);
    out += "?email=";
    out += EncodeStandard(seller);  // an address may hold "+", which the service would read as a blank
    if (type == IMAGE_ADD_ITEM) {
        out += "&itemID=" + EncodeStandard(View(image.pID));
        if (Present(image.pDescription)) out += "&description=" + EncodeStandard(image.pDescription);
        CheckPrice(image.pPrice);
        out += "&amount=" + std::string(View(image.pPrice));
    }
    AppendGenerator(out, false);
    CloseLink(out, image, old, linkOrPicture);
    WriteTraceF("engine-payment OutputNochexHypertextButtonCode, %zu characters written.", out.size());
    return out;
}

}  // namespace qm
