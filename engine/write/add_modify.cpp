// The selection operations' core: which writer produces the code for an action, applying
// new values to a record, and cleaning the special commands.
#include "engine/write/add_modify.h"

#include <cstring>

#include "platform/text.h"
#include "platform/trace.h"
#include "engine/write/button_common.h"
#include "engine/model/button_state.h"
#include "engine/write/form_button.h"
#include "engine/write/hypertext_button.h"
#include "engine/write/payment_buttons.h"
#include "engine/model/records.h"
#include "engine/model/value_sets.h"

namespace qm {

namespace {

// True only for an exact, case-sensitive match of the whole text.
bool Is(const char* text, std::string_view word) { return View(text) == word; }
// Case-sensitive prefix test.
bool Begins(std::string_view text, std::string_view word) { return text.substr(0, word.size()) == word; }

// The pop-up window's first input, from the second item, the attributes and the quantity.
// Nothing when none of the rules applies (the record keeps its own).
std::optional<std::string> DerivePopUpInput(const Image& image) {
    // Order of the rules: item2 quantity commands first, then the first attribute, and the second
    // one only when the first is empty; an editable quantity overrides all of them.
    std::optional<std::string> current;
    std::string_view commands = View(image.pSpecialCommands);
    std::string_view attribute0 = View(image.pAttribute[0]), attribute1 = View(image.pAttribute[1]);
    auto firstOf = [](std::string_view text, std::initializer_list<std::string_view> words) {
        size_t first = std::string_view::npos;
        // The earliest position of any of the words, or npos when none occurs.
        for (std::string_view word : words) first = std::min(first, text.find(word));
        return first;
    };
    if (commands.find("item2QtyMethod=Edit") != std::string_view::npos ||
        commands.find("item2QtyMethod=Checkbox") != std::string_view::npos) {
        current = "item2Qty";
    } else if (!attribute0.empty()) {
        size_t choice = firstOf(attribute0, {"CHECKBOX", "EDITABLE"});
        size_t radio = attribute0.find("RADIO");
        // Neither word present asks for the value; only CHECKBOX or EDITABLE, or either before
        // RADIO, gives Value1; e.g. "RADIO ... CHECKBOX" has radio first and closes the window.
        if (choice == std::string_view::npos && radio == std::string_view::npos) current = "itemAttribute1Value";
        else current = choice < radio ? "itemAttribute1Value1" : "ClosePopupWindow";
    } else if (!attribute1.empty()) {
        size_t choice = firstOf(attribute1, {"CHECKBOX", "EDITABLE"});
        size_t radio = attribute1.find("RADIO");
        // A second attribute of another kind asks for its value, as the first one does.
        if (choice == std::string_view::npos && radio == std::string_view::npos) current = "itemAttribute2Value";
        else current = choice < radio ? "itemAttribute2Value1" : "ClosePopupWindow";
    }
    if (Is(image.pQuantityMethod, kQuantityEdit)) current = "itemQty";
    return current;
}

// From AddModifyShopping this receives BuyPayPal, Buy2Checkout, BuyNOCHEX or CheckoutPayPal, so
// only BuyNOCHEX reaches the last writer.
std::string RunPaymentWriter(std::string_view action, Image& image, std::string_view html,
                             const char* base, bool linkOrPicture, const SettingsFields& fields,
                             bool formFlag) {
    if (action == "BuyPayPal" || Begins(action, "Checkout"))
        return OutputPayPalHypertextButtonCode(std::string(action).c_str(), image, html, base,
                                               linkOrPicture, fields, formFlag);
    if (action == "Buy2Checkout")
        return Output2CheckoutHypertextButtonCode("Buy2Checkout", image, html, base, linkOrPicture, fields);
    return OutputNochexHypertextButtonCode("BuyNOCHEX", image, html, base, linkOrPicture, fields);
}

}  // namespace

std::optional<std::string> CleanSpecialCommands(const char* commands) {
    // Null, empty or space-led text gives nullopt; if no piece survives, the result is an empty
    // string, not nullopt.
    if (!commands || !*commands || *commands == ' ') return std::nullopt;
    std::string text = commands;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Trailing spaces go first, then one trailing "&=". Example: "&a=1&&b=2&=" becomes
    // "&a=1&&b=2", and the loop keeps "&a=1" and "&b=2" but drops the piece whose "&" is followed
    // by "&", giving "&a=1&b=2".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "&=") == 0) text.resize(text.size() - 2);
    // A piece is kept when its "&" is followed by a name character (not "=", and not another
    // "&", which would make an empty name) and, one further on, by anything but "&"; it runs
    // to the next "&".
    std::string kept;
    // Text before the first "&" is never kept.
    for (size_t amp = text.find('&'); amp != std::string::npos;) {
        size_t next = text.find('&', amp + 1);
        bool good = amp + 1 < text.size() && text[amp + 1] != '=' && text[amp + 1] != '&' &&
                    (amp + 2 >= text.size() || text[amp + 2] != '&');
        if (good) kept.append(text, amp, (next == std::string::npos ? text.size() : next) - amp);
        amp = next;
    }
    return kept;
}

// Returns the part after the last slash or backslash: "C:\site/page.htm" gives "page.htm", and a
// path with neither is returned whole.
const char* BaseName(const char* path) {
    const char* base = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') base = c + 1;
    return base;
}

// Called here with the same record on both sides, where the copy strips one leading '$' ("$9.95"
// becomes "9.95"), forces IMAGE_ADD_ITEM and derives the pop-up input; it always returns true.
bool SetImageValues(Image& target, const Image& values) {
    target.pID = values.pID;
    target.pDescription = values.pDescription;
    target.pPrice = values.pPrice && values.pPrice[0] == '$' ? values.pPrice + 1 : values.pPrice;
    target.pShippingAmount = values.pShippingAmount;
    target.pShippingMeasure = values.pShippingMeasure;
    target.pMaxQtyDigits = values.pMaxQtyDigits;
    target.pQty = values.pQty;
    target.pTaxable = values.pTaxable;
    for (int i = 0; i < 3; ++i) target.pAttribute[i] = values.pAttribute[i];
    target.pExtraText6 = values.pExtraText6;
    target.pExtraText7 = values.pExtraText7;
    target.pAddToOrderMethod = values.pAddToOrderMethod;
    target.pQuantityMethod = values.pQuantityMethod;
    target.bNoRepeat = values.bNoRepeat;
    target.nPopupWidth = values.nPopupWidth;
    target.nPopupHeight = values.nPopupHeight;
    target.pReviewCheckoutTarget = values.pReviewCheckoutTarget;
    target.pSpecialCommands = values.pSpecialCommands;
    target.nType = IMAGE_ADD_ITEM;
    ButtonState& state = Buttons();
    // The derived text lives in ButtonState so the record's pointer outlives this call, until the
    // next derivation replaces it; with nothing derived the record keeps its own pPopUpInput.
    if (std::optional<std::string> derived = DerivePopUpInput(target)) {
        state.popUpInput = std::move(derived);
        target.pPopUpInput = state.popUpInput->c_str();
    }
    return true;
}

std::optional<std::string> AddModifyShopping(const char* action, const char* html,
                                             const char* htmlFilename, const WebSite& site,
                                             Image& image, const char* output, const char* returnTo) {
    // Only missing text or file name gives nullopt; every other exit returns HTML, the unchanged
    // selection on each error.
    if (!html || !htmlFilename) return std::nullopt;
    const std::string_view selection = html;
    const char* base = BaseName(htmlFilename);
    ButtonState& state = Buttons();
    state.texts.clear();  // corrected attribute texts of an earlier operation
    // A selection beginning with "<FORM" (case ignored) is a form button: it takes the converted
    // sizes, and needs an image file name or a submit caption to go on.
    const bool formFlag = StartsWithNoCase(selection, 0, "<FORM");
    bool found = true;
    if (formFlag) {
        if (Filled(image.pImageFilename)) {
            image.pImageWidth = state.convertedWidth.c_str();
            image.pImageHeight = state.convertedHeight.c_str();
        }
        found = Filled(image.pImageFilename) || !state.convertedSubmitCaption.empty();
    }
    if (!found) {
        ShowError("No image selected. An image must be selected to add shopping code to it (AddModify).",
                  kAddModifyCaption);
        return std::string(selection);
    }
    const bool linkOrPicture = !formFlag;
    const bool form = Is(output, "Form");
    const std::string_view act = View(action);

    // Third-party actions: Buy variants other than BuyQuillmart and Checkout variants other than
    // plain Checkout; e.g. "CheckoutPayPal" goes here, while "Checkout" takes the Quillmart path
    // below.
    if ((Begins(act, "Buy") && act != "BuyQuillmart") || (Begins(act, "Checkout") && act != "Checkout")) {
        std::string work(View(site.pSiteSettings));
        SettingsFields fields = SplitSettingsFields(work);
        const bool payment = act == "BuyPayPal" || act == "Buy2Checkout" || act == "BuyNOCHEX";
        if (Begins(act, "Buy")) {
            // A Buy action needs settings fields, and one that is not a payment action leaves the
            // selection unchanged.
            if (fields.count == 0) {
                ShowError("Shopping cart not identified.", kUtilityCaption);
                return std::string(selection);
            }
            if (!payment) return std::string(selection);
        } else {
            // CheckoutPayPal is the only checkout variant written here.
            if (act != "CheckoutPayPal") return std::string(selection);
            if (fields.count == 0) {
                ShowError("PayPal shopping cart not identified.", kUtilityCaption);
                return std::string(selection);
            }
        }
        SetImageValues(image, image);
        // Form output for these actions returns the selection unchanged, after the record's values
        // are applied.
        if (form) return std::string(selection);
        return RunPaymentWriter(act, image, selection, base, linkOrPicture, fields, formFlag);
    }

    if (!site.pProcessingURL) { ShowError("Processing URL not specified.", kUtilityCaption); return std::string(selection); }
    if (!site.pSiteDirectory) { ShowError("Site Directory not specified.", kUtilityCaption); return std::string(selection); }
    if (!action) { ShowError("Action not specified.", kUtilityCaption); return std::string(selection); }
    // Any other action leaves the selection unchanged.
    if (act != "BuyQuillmart" && act != "AddToOrder" && act != "Checkout") return std::string(selection);
    SetImageValues(image, image);
    // Checkout writes no add button; BuyQuillmart and AddToOrder do.
    const bool addButton = act != "Checkout";
    if (form)
        return OutputFormButtonCode(action, image, selection, base, site, addButton, linkOrPicture, returnTo);
    return OutputHypertextButtonCode(action, image, selection, base, site, addButton, linkOrPicture,
                                     returnTo, formFlag);
}

}  // namespace qm
