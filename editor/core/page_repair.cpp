// The page-level answers of the start: clean-up, conversion and the checkout start.
#include "editor/core/page_repair.h"

#include "editor/core/checkout.h"
#include "editor/core/library_text.h"
#include "editor/core/startup.h"

namespace qm::editor {

// The CR LF pairs give the message box its line breaks and a blank line before the question.
std::string CleanUpQuestion(const std::string& filename) {
    return "The shopping cart code of the page \"" + filename +
           "\" has broken selection markers or cart block tags, so its buttons cannot be "
           "edited safely.\r\n\r\nRepair the page now? A backup of the page is kept.";
}

bool CleanUpPage(EditorState& state) {
    std::string cleaned = TakeLibraryText(BstrCleanUpData(state.page.c_str(),
                                                          state.filename.c_str()));
    // An empty answer from the library is treated as "nothing changed", so the original page is
    // kept rather than lost.
    if (cleaned.empty()) cleaned = state.page;
    state.wholePage = cleaned;
    // The button is looked for by its text, and the first match in the cleaned page is taken; an
    // empty button text counts as not found.
    size_t at = state.buttonText.empty() ? std::string::npos : cleaned.find(state.buttonText);
    // On false, `page` and `buttonOffset` keep their old values while `wholePage` already holds
    // the cleaned text.
    if (at == std::string::npos) return false;
    state.buttonOffset = at;
    state.page = cleaned;
    return true;
}

std::string ConvertPage(const EditorState& state) {
    std::string converted = TakeLibraryText(BstrConvertToHypertext(
        state.page.c_str(), state.filename.c_str(), state.action.c_str(),
        state.siteSettings.c_str()));
    return converted.empty() ? state.page : converted;
}

bool PrepareCheckout(EditorState& state, Notifier& notifier, const CartSettings& settings) {
    // The checkout action is set before the refusal check, so `state.action` holds it even when
    // false is returned.
    state.action = CheckoutActionForCart(state.cart);
    if (std::string refusal = NoCheckoutMessage(state.cart); !refusal.empty()) {
        notifier.Show(refusal, kEditorCaption, kBoxExclamation);
        return false;
    }
    state.checkAnswer = TakeLibraryText(BstrCheckData(state.page.c_str(), state.filename.c_str(),
                                                      state.action.c_str(),
                                                      state.siteSettings.c_str(),
                                                      state.buttonText.c_str()));
    std::string merchant = state.fields.merchantID;
    // The merchant is the text after the answer's first '=': "MerchantID=ABC" gives "ABC". Setting
    // it in the fields first lets ReadButton fall back to it when the button names no merchant.
    if (state.checkAnswer.find("MerchantID=") != std::string::npos)
        merchant = state.checkAnswer.substr(state.checkAnswer.find('=') + 1);
    state.fields.merchantID = merchant;
    ReadButton(state, notifier, settings);
    // Puts back the check's merchant if the button read left the field empty.
    if (state.fields.merchantID.empty()) state.fields.merchantID = merchant;
    // An "ERROR" in the processing URL is only shown; the session still starts and true is
    // returned.
    if (state.fields.processingURL.find("ERROR") != std::string::npos)
        notifier.Show(state.fields.processingURL, kEditorCaption, kBoxExclamation);
    return true;
}

}  // namespace qm::editor
