// The editor's start: session, page, settings, the page check and the button.
#include "editor/core/startup.h"

#include <vector>

#include "common/registry_keys.h"
#include "editor/core/button_request.h"
#include "editor/core/library_text.h"
#include "editor/core/program_info.h"
#include "editor/core/text_procedures.h"

namespace qm::editor {

namespace rk = qm::regkeys;

// The answers are discarded; the calls are made only so the library loads both keys.
void ValidateStoredSettings() {
    TakeLibraryText(BstrValidateRegistry("HKEY_LOCAL_MACHINE", rk::kSettingsKey, ""));
    TakeLibraryText(BstrValidateRegistry("HKEY_LOCAL_MACHINE", rk::kPaymentServicesKey, ""));
}

namespace {

// "General|No page open" gives "No page open"; without a bar the whole text is returned.
std::string AfterBar(const std::string& text) {
    size_t bar = text.find('|');
    return bar == std::string::npos ? text : text.substr(bar + 1);
}

// The account of a payment service shown first: the default, else its first stored entry.
std::string FirstAccount(const CartSettings& settings, const std::string& service) {
    // For PayPal the stored default e-mail wins over the entries; the other services use only
    // their first stored entry.
    if (service == kPayPal && !settings.defaultPPEmail.empty()) return settings.defaultPPEmail;
    auto it = settings.entries.find(service);
    // A service with no list or an empty list gives "", leaving the merchant field empty.
    if (it == settings.entries.end() || it->second.empty()) return {};
    return it->second.front().name;
}

// The hosted cart takes `defaultSCID` and leaves `cartName` as it was; any other cart writes its
// own name into `cartName`, which ReadButton later compares with `state.cart`.
void ChooseCart(EditorState& state, const CartSettings& settings) {
    state.cart = settings.cart;
    state.action = BuyActionForCart(state.cart);
    state.siteSettings = settings.siteSettings;
    if (state.cart == kQuillmart) {
        state.fields.merchantID = settings.defaultSCID;
        return;
    }
    state.fields.cartName = state.cart;
    state.fields.merchantID = FirstAccount(settings, state.cart);
}

}  // namespace

StartOutcome StartSession(EditorState& state, EditorSession& session, Notifier& notifier,
                          CartSettings& settings) {
    StartOutcome outcome;
    state.handle = session.Attach();
    state.function = session.Function(state.handle);
    std::string osText = OperatingSystemText();
    // A "General" function, or one naming neither known function, means no usable session: its
    // message after the bar is shown, the settings are still loaded and filled in, and the outcome
    // keeps its default view, SettingsOnly.
    if (state.function.find("General") != std::string::npos ||
        (state.function.find("CheckoutShopping") == std::string::npos &&
         state.function.find("AddModifyShopping") == std::string::npos)) {
        notifier.Show(AfterBar(state.function), kEditorCaption, kBoxExclamation);
        settings = LoadCartSettings(notifier, kQuillmart);
        ChooseCart(state, settings);
        FillFromStoredDefaults(state, settings);
        return outcome;
    }
    // The library is told about the calling program before any page data is read; its answer is
    // not used.
    TakeLibraryText(BstrCallingProgram("QuillmartEditor", ProgramFolder().c_str(),
                                       VersionText().c_str(), osText.c_str(), ""));
    state.page = session.Data(state.handle, "DOCUMENT");
    state.filename = session.Filename(state.handle);
    state.buttonText = session.Data(state.handle, "BUTTON");
    settings = LoadCartSettings(notifier, kQuillmart);
    ChooseCart(state, settings);
    // A checkout returns before the defaults and the page check; PrepareCheckout does its own
    // check and button read later.
    if (state.function.find("CheckoutShopping") != std::string::npos) {
        outcome.view = StartView::Checkout;
        return outcome;
    }
    FillFromStoredDefaults(state, settings);
    if (state.cart != kQuillmart) {
        std::string argument = PrepareAddRequest(state).merchantArgument;
        // For a service cart the site settings become the add request's merchant argument; when
        // that is empty, the cart name followed by empty bar-separated places is sent instead.
        state.siteSettings = argument.empty() ? state.cart + "|||||||||||" : argument;
    }
    state.checkAnswer = TakeLibraryText(BstrCheckData(state.page.c_str(), state.filename.c_str(),
                                                      state.action.c_str(),
                                                      state.siteSettings.c_str(),
                                                      state.buttonText.c_str()));
    // CLEANUP is tested first, so a page needing repair never reaches the merchant or conversion
    // branches.
    if (state.checkAnswer.find("CLEANUP") != std::string::npos) {
        outcome.view = StartView::CleanUp;
        return outcome;
    }
    if (state.checkAnswer.find("MerchantID=") != std::string::npos) {
        state.fields.merchantID = state.checkAnswer.substr(state.checkAnswer.find('=') + 1);
    } else if (state.checkAnswer.find("CONVERT") != std::string::npos && !state.cancelMarker) {
        std::string rest = state.checkAnswer;
        // "CONVERT_1|Convert the page?" gives questionKind "CONVERT_1" and question "Convert the
        // page?".
        outcome.questionKind = SplitAtBar(rest);
        outcome.question = rest;
        outcome.view = StartView::Convert;
        return outcome;
    }
    return ReadButton(state, notifier, settings);
}

StartOutcome ReadButton(EditorState& state, Notifier& notifier, const CartSettings& settings) {
    StartOutcome outcome;
    outcome.view = StartView::AddModify;
    // The library fills this buffer with the special commands; its size is passed as decimal text.
    std::vector<char> commands(kSpecialCommandsBufferSize, '\0');
    std::string record = TakeLibraryText(BstrGetHypertextData(
        state.buttonText.c_str(), state.filename.c_str(), commands.data(),
        std::to_string(kSpecialCommandsBufferSize).c_str(), state.action.c_str()));
    // The merchant chosen so far is saved because `state.fields` is replaced by the freshly read
    // fields below.
    std::string chosenMerchant = state.fields.merchantID;
    ButtonFields fields;
    outcome.valuesRead = ParseExchangeRecord(record, fields);
    // Forcing a NUL into the last byte keeps ParseSpecialCommands inside the buffer even if the
    // library filled all of it.
    commands.back() = '\0';
    ParseSpecialCommands(commands.data(), fields.specialCommands);
    // A short record is still used; the warning gives the count and at most the first 200
    // characters of the record.
    if (outcome.valuesRead < kExchangeValues) {
        notifier.Show("The button's data could not be read completely (" +
                          std::to_string(outcome.valuesRead) + " of " +
                          std::to_string(kExchangeValues) +
                          " values): the fields show what was read.\r\n" + record.substr(0, 200),
                      kEditorCaption, kBoxExclamation);
    }
    // A button naming no merchant keeps the merchant and cart name chosen at start.
    if (fields.merchantID.empty()) {
        fields.merchantID = chosenMerchant;
        fields.cartName = state.fields.cartName;
    }
    state.fields = fields;
    // A button naming another cart switches the state's cart and buy action, so the stored
    // defaults below come from that cart.
    if (!state.fields.cartName.empty() && state.fields.cartName != state.cart) {
        state.cart = state.fields.cartName;
        state.action = BuyActionForCart(state.cart);
    }
    FillFromStoredDefaults(state, settings);
    return outcome;
}

}  // namespace qm::editor
