// The hosted cart's link button: a hypertext link (or a JavaScript pop-up link) whose query
// string carries the item to "cgi-bin/shopping.pl".
#include "engine/write/hypertext_button.h"

#include <algorithm>
#include <cstdint>

#include "platform/trace.h"
#include "engine/write/button_common.h"
#include "engine/model/button_state.h"
#include "engine/model/value_sets.h"
#include "platform/message_box.h"

namespace qm {

namespace {

// The tail of the window.open features argument: it closes the quoted feature list and the call
// with "'),", then a CR LF, so CloseUrl can follow it with the QuillmartBuy() call and the closing
// quote of HREF.
constexpr std::string_view kWindowFeatures =
    "status=yes,toolbar=no,directories=no,menubar=no,location=no,scrollbars=yes,resizable=yes,"
    "TARGET=addpopup'),\r\n";

bool Is(const char* text, std::string_view word) { return View(text) == word; }

// Special command values go into a single-line URL, so CR and LF are dropped and every other byte
// is kept for EncodeValue.
std::string WithoutLineBreaks(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// Shared by AppendBuyMethod, AppendSpecialCommands and CloseUrl while one link is written; tally
// is set only after StayPut was written, and a special command StayPut=Tally clears it so the pair
// is not written twice.
struct LinkFlags {
    bool script = false;   // JavaScript pop-up link
    bool stayPut = false;  // "&BuyMethod=StayPut" written
    bool tally = false;    // "&StayPut=Tally" still to be written
};

// Description and quantity appear only when present, the shipping and digit fields only when
// filled, and itemTaxable always, as 0 or 1; the price passes CheckPrice and goes in unencoded.
void AppendItem(std::string& out, const Image& image, bool script) {
    out += "&itemID=" + EncodeValue(View(image.pID), script);
    if (Present(image.pDescription)) out += "&itemDescription=" + EncodeValue(image.pDescription, script);
    out += Present(image.pTaxable) ? "&itemTaxable=1" : "&itemTaxable=0";
    if (Present(image.pPrice)) {
        CheckPrice(image.pPrice);
        out += "&itemPrice=" + std::string(image.pPrice);
    }
    if (Filled(image.pShippingAmount)) out += "&itemShippingAmount=" + std::string(image.pShippingAmount);
    if (Filled(image.pShippingMeasure)) out += "&itemShippingMeasure=" + std::string(image.pShippingMeasure);
    if (Filled(image.pMaxQtyDigits)) out += "&itemMaxQtyDigits=" + std::string(image.pMaxQtyDigits);
    if (Present(image.pQty)) out += "&itemQty=" + std::string(image.pQty);
    if (Is(image.pQuantityMethod, kQuantityEdit)) out += "&itemQtyMethod=Edit";
    if (script) {
        out += "&popupWidth=" + std::to_string(image.nPopupWidth);
        out += "&popupHeight=" + std::to_string(image.nPopupHeight);
    }
}

// A review-order button always checks out; an editable quantity forces AddPopUp before the
// add-to-order method is read, so StayPut with an edit quantity never sets flags.stayPut.
void AppendBuyMethod(std::string& out, const Image& image, int type, LinkFlags& flags) {
    if (type == IMAGE_REVIEW_ORDER) { out += "&BuyMethod=Checkout"; return; }
    if (Is(image.pQuantityMethod, kQuantityEdit)) out += "&BuyMethod=AddPopUp";
    else if (Is(image.pAddToOrderMethod, kBuyStayPut)) { out += "&BuyMethod=StayPut"; flags.stayPut = true; }
    else if (Is(image.pAddToOrderMethod, kBuyAddPopUp)) out += "&BuyMethod=AddPopUp";
    else out += "&BuyMethod=AddAndCheckout";
}

// Each command is checked against the record before it is written as "&name=value"; only the value
// is encoded.
void AppendSpecialCommands(std::string& out, const Image& image, LinkFlags& flags) {
    ForEachSpecialCommand(image.pSpecialCommands, [&](const SpecialCommand& command) {
        CheckSpecialCommand(command, image);
        if (command.name == "StayPut" && command.value == "Tally") flags.tally = false;
        out += '&';
        out += command.name;
        out += '=';
        out += EncodeValue(WithoutLineBreaks(command.value), flags.script);
    });
}

// A non-add pop-up link only closes the quote, with TARGET for AddPopUp; an add button appends
// PopUpInput, checks the length, then finishes the window.open call or asks for step 2 input.
// Other links ask for step 2 when attributes are checked, else may get the checkout target.
void CloseUrl(std::string& out, const Image& image, bool addButton, bool attributes, const LinkFlags& flags) {
    // "itemAttribute" is 13 characters, so "itemAttribute2" counts as a pop-up input and
    // "itemDescription" does not.
    const bool popUpInput = image.pPopUpInput && View(image.pPopUpInput).substr(0, 13) == "itemAttribute";
    const bool addPopUp = Is(image.pAddToOrderMethod, kBuyAddPopUp);
    if (popUpInput || addPopUp) {
        if (!addButton) {
            out += '"';
            if (addPopUp) out += " TARGET=\"addpopup\"";
            return;
        }
        if (image.pPopUpInput) out += "&PopUpInput=" + std::string(image.pPopUpInput);
        CheckUrlLength(out.size());
        if (flags.script) {
            out += "','popup',\r\n'WIDTH=" + std::to_string(image.nPopupWidth) + ",HEIGHT=" +
                   std::to_string(image.nPopupHeight) + ",";
            out += kWindowFeatures;
            out += "QuillmartBuy();\"";
        } else {
            out += "&NeedStep2Input=True\"";
        }
        return;
    }
    if (attributes) { out += "&NeedStep2Input=True\""; return; }
    out += '"';
    if (Filled(image.pReviewCheckoutTarget))
        out += " TARGET=\"" + FormValue(image.pReviewCheckoutTarget) + "\"";
}

}  // namespace

// Silent below the threshold. Example: 1100 characters report "76 characters over that limit" and
// raise the threshold to 1200, so shorter links stay silent afterwards.
void CheckUrlLength(size_t length) {
    ButtonState& state = Buttons();
    if (length < static_cast<size_t>(state.urlWarningThreshold)) return;
    const int64_t size = static_cast<int64_t>(std::min<size_t>(length, INT32_MAX));
    std::string text = "Some web browsers can accommodate a maximum of 1024 characters in the web address. ";
    uint32_t icon = MB_ICONINFORMATION;
    // Links under 1024 characters get the exclamation icon and their length; at or over the limit
    // the information icon stays.
    if (size < 1024) {
        text += "The data for this button is " + std::to_string(size) + " characters long.";
        icon = MB_ICONEXCLAMATION;
    } else if (size == 1024) {
        text += "The data for this button is at that limit.";
    } else {
        text += "The data for this button is " + std::to_string(size - 1024) + " characters over that limit.";
    }
    platform::ShowMessageBox(0, text, kUtilityCaption, MB_OK | icon);
    state.urlWarningThreshold = static_cast<int32_t>(std::min<int64_t>(size + 100, ButtonState::kMaxUrlWarning));
}

std::string OutputHypertextButtonCode(const char* action, Image& image, std::string_view html,
                                      const char* pageBaseName, const WebSite& site,
                                      bool addButton, bool linkOrPicture, const char* returnTo,
                                      bool formFlag) {
    LinkFlags flags;
    // Only an add button using AddPopUp becomes a JavaScript link; the flag must be set before the
    // attribute values are encoded.
    flags.script = Is(image.pAddToOrderMethod, kBuyAddPopUp) && addButton;
    std::string attributes;
    ForEachCheckedAttribute(image, true, [&](int number, std::string_view text) {
        attributes += "&itemAttributeList" + std::to_string(number) + "=" + EncodeValue(text, flags.script);
    });
    const int type = WorkingType(image, Is(action, "Checkout"));
    if (!CheckButtonType(image, type)) return std::string(html);
    // After CheckButtonType, any type but add-item or review-order is refused and the selection
    // returned unchanged.
    if (type != IMAGE_ADD_ITEM && type != IMAGE_REVIEW_ORDER) {
        ShowError("ERROR: wrong IMAGE type.", kAddModifyCaption);
        return std::string(html);
    }

    // A converted form keeps the text left after stripping its form elements; a link or picture
    // selection keeps what SplitOldLink separates; otherwise nothing leads the link.
    OldLink old;
    if (formFlag) old.leading = StripFormElements(html);
    else if (linkOrPicture && !html.empty()) old = SplitOldLink(html);
    std::string out;
    out.reserve(html.size() + 4096);
    out += old.leading;
    out += flags.script ? "<A HREF=\"javascript:window.open('" : "<A HREF=\"";
    out += View(site.pProcessingURL);
    out += "cgi-bin/shopping.pl?SiteDirectory=";
    out += View(site.pSiteDirectory);
    if (Filled(site.pMerchantID)) out += "&MerchantID=" + std::string(site.pMerchantID);
    AppendBuyMethod(out, image, type, flags);
    // Item fields, checked attributes and NoRepeat go only into add-item links.
    if (type == IMAGE_ADD_ITEM) {
        AppendItem(out, image, flags.script);
        out += attributes;
        if (image.bNoRepeat) out += "&itemExtend1=NoRepeat";
    }
    AppendGenerator(out, flags.script);
    if (pageBaseName) out += "&ProductFilename=" + EncodeValue(pageBaseName, flags.script);
    if (Filled(returnTo)) out += "&ShoppingReturnTo=" + std::string(returnTo);
    // Written raw here; the TARGET attribute CloseUrl may add uses FormValue instead.
    if (Filled(image.pReviewCheckoutTarget)) {
        out += "&ReviewCheckoutTarget=" + std::string(image.pReviewCheckoutTarget);
        flags.tally = flags.stayPut && Is(image.pReviewCheckoutTarget, "Tally");
    }
    AppendSpecialCommands(out, image, flags);
    if (flags.tally) out += "&StayPut=Tally";
    CloseUrl(out, image, addButton, !attributes.empty(), flags);
    CloseLinkTag(out, old, formFlag);
    // Trailing text of the old link is kept only for link or picture selections, not converted
    // forms.
    AppendLinkTail(out, image, old, linkOrPicture && !formFlag, flags.script);
    WriteTraceF("engine-link OutputHypertextButtonCode, %zu characters written.", out.size());
    return out;
}

}  // namespace qm
