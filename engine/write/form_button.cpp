// The hosted cart's form button: a FORM posting hidden inputs to "cgi-bin/shopping.pl".
#include "engine/write/form_button.h"

#include <cstring>

#include "platform/text.h"
#include "platform/trace.h"
#include "engine/write/button_common.h"
#include "engine/model/button_state.h"
#include "engine/model/value_sets.h"
#include "engine/scan/tag_attributes.h"

namespace qm {

namespace {

// The quoted name is padded to 22 columns. For example "itemID" with its quotes takes 8, so 14
// blanks follow; a quoted name of 22 or more gets a single blank.
constexpr size_t kNameColumn = 22;  // the quoted name and its padding before VALUE=

// A null text equals only an empty word.
bool Is(const char* text, std::string_view word) { return View(text) == word; }

// The text in front of the picture of a link or picture selection; an old link's opening tag
// is dropped and the copy stops at the picture.
std::string LeadingText(std::string_view html) {
    // An old "<A HREF" tag is skipped up to its end, and the copy goes on. The first "<IMG" ends
    // the copy. For example <P><A HREF="x"><IMG SRC="y"> gives "<P>". Only the exact spelling "<A
    // HREF" is matched.
    std::string out;
    size_t pos = 0;
    while (pos < html.size()) {
        size_t link = FindNoCase(html, "<A HREF", pos);
        size_t picture = FindNoCase(html, "<IMG", pos);
        size_t stop = std::min(link, picture);
        if (stop == std::string_view::npos) { out.append(html.substr(pos)); break; }
        out.append(html.substr(pos, stop - pos));
        if (stop == picture) break;
        pos = TagEnd(html, link);
    }
    return out;
}

// Fields are tested for presence, not content, so an empty price or description still gets its
// line. itemTaxable is "1" whenever pTaxable is non-null, even if it is empty.
void AppendItemLines(std::string& out, const Image& image, bool checkPrice) {
    AppendHiddenFormLine(out, "itemID", View(image.pID));
    if (Present(image.pDescription)) AppendHiddenFormLine(out, "itemDescription", image.pDescription);
    AppendHiddenLine(out, "itemTaxable", Present(image.pTaxable) ? "1" : "0");
    if (Present(image.pPrice)) {
        if (checkPrice) CheckPrice(image.pPrice);
        AppendHiddenFormLine(out, "itemPrice", image.pPrice);
    }
    if (Present(image.pShippingAmount)) AppendHiddenFormLine(out, "itemShippingAmount", image.pShippingAmount);
    if (Present(image.pShippingMeasure)) AppendHiddenFormLine(out, "itemShippingMeasure", image.pShippingMeasure);
    if (Present(image.pMaxQtyDigits)) AppendHiddenFormLine(out, "itemMaxQtyDigits", image.pMaxQtyDigits);
    if (Present(image.pQty)) {
        // With the edit quantity method, the quantity is a visible text box the buyer can change,
        // not a hidden value.
        if (Is(image.pQuantityMethod, kQuantityEdit))
            out += std::string(kIndent) + "<INPUT TYPE=TEXT NAME=\"itemQty\"               VALUE=\"" +
                   FormValue(image.pQty) + "\" SIZE=3>\r\n";
        else
            AppendHiddenFormLine(out, "itemQty", image.pQty);
    }
}

std::string OnMouseUpLine(const Image& image) {
    // The line ends with ">", closing the INPUT tag that ButtonLines leaves open in pop-up mode.
    return std::string(kIndent) + "onMouseUp=\"javascript:openWindowSubmit(this.form,'" +
           std::to_string(image.nPopupWidth) + "','" + std::to_string(image.nPopupHeight) + "');\">\r\n";
}

// A picture gives an image input. Otherwise the converted caption gives a plain button, and with
// neither, the form has no button line. In pop-up mode the tag stays open for OnMouseUpLine.
std::string ButtonLines(const Image& image, bool popUp) {
    std::string out;
    if (Filled(image.pImageFilename)) {
        out = std::string(kIndent) + "<INPUT TYPE=IMAGE SRC=\"" + FormValue(image.pImageFilename) + "\"";
        AppendSize(out, image);
        return out + (popUp ? " BORDER=0 \r\n" + OnMouseUpLine(image) : "  BORDER=0>\r\n");
    }
    const std::string& caption = Buttons().convertedSubmitCaption;
    if (caption.empty()) return out;
    out = std::string(kIndent) + "<INPUT TYPE=BUTTON VALUE=\"" + EncodeValue(caption, false) + "\"";
    return out + (popUp ? " \r\n" + OnMouseUpLine(image) : ">\r\n");
}

}  // namespace

namespace {

// The hidden input line up to its value, which the caller appends before EndHiddenLine.
// The line's start is put together in a local buffer and appended in one piece.
void StartHiddenLine(std::string& out, std::string_view name, size_t valueSize) {
    constexpr std::string_view kStart = "<INPUT TYPE=HIDDEN NAME=\"", kValue = "VALUE=\"";
    // The total length covers the indent, the start, the name, its closing quote, the padding and
    // "VALUE=\"". For example "SiteDirectory" gives 8 + 25 + 13 + 1 + 7 + 7 = 61.
    const size_t quoted = name.size() + 2;
    const size_t padding = quoted < kNameColumn ? kNameColumn - quoted : 1;
    const size_t length = kIndent.size() + kStart.size() + name.size() + 1 + padding + kValue.size();
    // The extra 4 bytes are the "\">\r\n" that EndHiddenLine adds after the value.
    if (out.capacity() - out.size() < length + valueSize + 4) out.reserve(out.size() + length + valueSize + 4);
    char line[128];
    // Only names longer than 86 characters exceed the 128-byte buffer; such lines are appended
    // piece by piece.
    if (length > sizeof line) {
        out += kIndent;
        out += kStart;
        out += name;
        out += '"';
        out.append(padding, ' ');
        out += kValue;
        return;
    }
    char* at = line;
    auto put = [&at](std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    };
    put(kIndent);
    put(kStart);
    put(name);
    *at++ = '"';
    std::memset(at, ' ', padding);
    at += padding;
    put(kValue);
    out.append(line, length);
}

void EndHiddenLine(std::string& out) { out += "\">\r\n"; }

}  // namespace

// The value is written as given, so callers pass text that is already escaped. HiddenLine calls
// below wrap their values in FormValue; AppendHiddenFormLine does the escaping itself.
void AppendHiddenLine(std::string& out, std::string_view name, std::string_view value) {
    StartHiddenLine(out, name, value.size());
    out += value;
    EndHiddenLine(out);
}

void AppendHiddenFormLine(std::string& out, std::string_view name, std::string_view value) {
    StartHiddenLine(out, name, value.size());
    AppendFormValue(out, value);
    EndHiddenLine(out);
}

std::string HiddenLine(std::string_view name, std::string_view value) {
    std::string line;
    AppendHiddenLine(line, name, value);
    return line;
}

std::string OutputFormButtonCode(const char* action, Image& image, std::string_view html,
                                 const char* pageBaseName, const WebSite& site, bool addButton,
                                 bool linkOrPicture, const char* returnTo) {
    std::string attributes;
    // Attributes are checked before the type check, so their warnings appear even when the button
    // is refused. They are gathered apart from the rest because they go after the item lines.
    ForEachCheckedAttribute(image, false, [&](int number, std::string_view text) {
        attributes += HiddenLine("itemAttributeList" + std::to_string(number), FormValue(text));
    });
    const int type = WorkingType(image, Is(action, "Checkout"));
    // On refusal the selection comes back unchanged.
    if (!CheckButtonType(image, type)) return std::string(html);

    const bool popUp = Present(image.pPopUpInput) || Is(image.pAddToOrderMethod, kBuyAddPopUp);
    std::string out;
    out.reserve(html.size() + 4096);
    if (linkOrPicture && !html.empty()) out += LeadingText(html);
    // The processing URL and "cgi-bin/shopping.pl" are joined with no separator between them.
    out += std::string(kIndent) + "<FORM METHOD=POST ACTION=\"" + std::string(View(site.pProcessingURL)) +
           "cgi-bin/shopping.pl\"\r\n";
    out += std::string(kIndent) + (popUp ? "   ENCTYPE=\"x-www-form-encoded\" TARGET=popup>\r\n"
                                         : "   ENCTYPE=\"x-www-form-encoded\">\r\n");
    // A null directory gives "NoSiteDirectory", while an empty one gives an empty value.
    out += HiddenLine("SiteDirectory", site.pSiteDirectory ? FormValue(site.pSiteDirectory) : "NoSiteDirectory");
    if (Filled(site.pMerchantID)) out += HiddenLine("MerchantID", FormValue(site.pMerchantID));
    out += HiddenLine("Password", "BlankEntry");
    if (type == IMAGE_ADD_ITEM) {
        // Any other method, including a null one, gives "AddAndCheckout".
        const char* method = Is(image.pAddToOrderMethod, kBuyStayPut)    ? "StayPut"
                             : Is(image.pAddToOrderMethod, kBuyAddPopUp) ? "AddPopUp"
                                                                         : "AddAndCheckout";
        out += HiddenLine("BuyMethod", method);
    } else if (type == IMAGE_REVIEW_ORDER) {
        out += HiddenLine("BuyMethod", "Checkout");
    } else {
        ShowError("ERROR: wrong IMAGE type.", kAddModifyCaption);
        // The lines built so far are dropped, and the selection is returned as it was.
        return std::string(html);
    }
    if (type == IMAGE_ADD_ITEM) {
        AppendItemLines(out, image, true);
        if (Is(image.pQuantityMethod, kQuantityEdit)) out += HiddenLine("itemQtyMethod", "Edit");
        out += attributes;
        if (image.bNoRepeat) out += HiddenLine("itemExtend1", "NoRepeat");
    }
    out += FormGeneratorLine();
    // A null base name is left out, but an empty one still gives a line.
    if (pageBaseName) out += HiddenLine("ProductFilename", FormValue(pageBaseName));
    if (Filled(returnTo)) out += HiddenLine("ShoppingReturnTo", FormValue(returnTo));
    if (Filled(image.pReviewCheckoutTarget))
        out += HiddenLine("ReviewCheckoutTarget", FormValue(image.pReviewCheckoutTarget));
    ForEachSpecialCommand(image.pSpecialCommands, [&](const SpecialCommand& command) {
        CheckSpecialCommand(command, image);
        // Each command name is written unescaped. A command without "=" gets an empty value.
        out += HiddenLine(command.name, FormValue(command.value));
    });
    // PopUpInput is written only for an add button, even though its presence alone makes the form
    // open a pop-up.
    if (addButton && Present(image.pPopUpInput)) out += HiddenLine("PopUpInput", FormValue(image.pPopUpInput));
    out += ButtonLines(image, popUp);
    out += std::string(kIndent) + "</FORM>\r\n";
    WriteTraceF("engine-form OutputFormButtonCode, %zu characters written.", out.size());
    return out;
}

// Item lines of the page-level block share the form's layout (without the price check).
void AppendPageBlockItemLines(std::string& out, const Image& image) { AppendItemLines(out, image, false); }

}  // namespace qm
