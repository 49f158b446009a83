// The commands of the Add/Modify window: OK, Apply, Reset to Default, the identifier and
// account lists, the special-command defaults and the menu commands.
#include <QComboBox>
#include <QAction>
#include <QPushButton>
#include <QShortcut>
#include <QMenuBar>
#include <QTabWidget>

#include "editor/ui/form_helpers.h"

#include "common/registry_keys.h"
#include "editor/core/apply_settings.h"
#include "editor/core/button_request.h"
#include "editor/core/checkout.h"
#include "editor/core/identifiers.h"
#include "editor/core/library_text.h"
#include "editor/core/program_info.h"
#include "editor/core/startup.h"
#include "editor/ui/add_modify_window.h"
#include "editor/ui/checkout_dialog.h"
#include "editor/ui/small_dialogs.h"

namespace qm::editor {

namespace {

// Looks up a push button anywhere under root by its object name and connects its clicked signal to
// handler, with root as the context object so the connection ends when root is destroyed. If no
// button has that name, nothing is connected and no error is raised, so a name that does not match
// the one given at creation leaves a button that does nothing.
template <typename F>
void OnClick(QWidget* root, const char* name, F handler) {
    if (auto* button = root->findChild<QPushButton*>(name))
        QObject::connect(button, &QPushButton::clicked, root, handler);
}

// Same lookup as OnClick, but for a QAction connected through triggered. Menu commands are wired
// only if their actions carry exactly these object names.
template <typename F>
void OnAction(QWidget* root, const char* name, F handler) {
    if (auto* action = root->findChild<QAction*>(name))
        QObject::connect(action, &QAction::triggered, root, handler);
}

}  // namespace

// Wires every command by the object names given when the tabs were built, for example
// "AddSCIDbutton" in BuildQuillmartPage. It has to run after the Build*Tab methods, because
// findChild only sees widgets that already exist.
void AddModifyWindow::ConnectCommands() {
    // Enter is OK and Escape is Cancel, as in a dialog.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Two shortcuts are created, one for the main Return key and one for the keypad Enter key,
        // because they are distinct key codes.
        auto* ok = new QShortcut(QKeySequence(key), this);
        connect(ok, &QShortcut::activated, this, [this] {
            // OK runs only while tab 0 is enabled. Fill disables that tab when the session
            // function lacks "AddModifyShopping", so in that case Enter does nothing.
            if (tabs_->isTabEnabled(0)) OnOk();
        });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape ends the window the same way as both Cancel buttons, with Finish(true).
    connect(escape, &QShortcut::activated, this, [this] { Finish(true); });
    OnClick(this, "OKButton", [this] { OnOk(); });
    OnClick(this, "CommandButton4", [this] { OnResetToDefault(); });
    // CommandButton2 is the Cancel button on the item tab, and "Cancel" is the one on the Site
    // Settings tab.
    OnClick(this, "CommandButton2", [this] { Finish(true); });
    OnClick(this, "Cancel", [this] { Finish(true); });
    OnClick(this, "ApplyButton", [this] { OnApply(); });
    // ApplyButton1 on the Preferences tab and ApplyButton on the Site Settings tab run the same
    // OnApply.
    OnClick(this, "ApplyButton1", [this] { OnApply(); });
    OnClick(this, "HelpButton", [] { OpenWebPage(ServiceHelpAddress("sitesettings")); });
    OnClick(this, "FrameInstr", [] { OpenWebPage(ServiceHelpAddress("frames")); });
    OnClick(this, "AttributeHelp", [] { OpenWebPage(ServiceHelpAddress("attributes")); });
    OnClick(this, "ContactQuillmart", [] { OpenWebPage(ServiceHelpAddress("specialcommands")); });
    OnClick(this, "SetSpecialCommand", [this] { OnSetDefaults(); });
    OnClick(this, "ClearSpecialCommand", [this] { OnClearDefaults(); });
    OnClick(this, "DeletePPEmail", [this] { OnDeletePayPalEmail(); });
    OnClick(this, "AddSCIDbutton", [this] { OnAddIdentifier(); });
    OnClick(this, "CommandButton8", [this] { OnDeleteIdentifier(); });
    // The activated signal is emitted only on a user choice, so when Fill or ReloadSettings change
    // these lists in code, these handlers do not fire.
    connect(scidList_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { OnIdentifierChosen(index); });
    connect(ppEmail_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { OnAccountChosen(kPayPal, index); });
    connect(tcoEmail_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { OnAccountChosen(k2Checkout, index); });
    connect(nochexEmail_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { OnAccountChosen(kNochex, index); });
    // The menu caption is handed to CheckoutDialog as its caption.
    OnAction(this, "ScGetOrder", [this] { OnMenuRole("Quillmart Shopping Cart Get Order"); });
    OnAction(this, "ScAdmin", [this] { OnMenuRole("Quillmart Shopping Cart Setup"); });
    OnAction(this, "ScTechSupport", [this] { OnMenuRole("Quillmart Shopping Cart Tech Support"); });
    OnAction(this, "WebEditor", [this] { OnWebEditorHelp(); });
    OnAction(this, "ScHelp", [] { TakeLibraryText(BstrHelp(ProgramFolder().c_str())); });
    OnAction(this, "About", [this] { OnAbout(); });
}

// Works on a copy of state_ that holds the form's current values. When PrepareAddRequest returns a
// refusal, the text is shown, state_ stays unchanged and the window stays open.
void AddModifyWindow::OnOk() {
    EditorState edited = state_;
    ReadInto(edited);
    AddRequest request = PrepareAddRequest(edited);
    if (!request.refusal.empty()) {
        notifier_.Show(request.refusal, kEditorCaption, kBoxExclamation);
        return;
    }
    // state_ takes the edited values only after the request has run.
    std::string result = RunAddRequest(edited, request);
    state_ = edited;
    // The result is sent back only when there is a session and a handle of 0 or more; otherwise
    // the window just closes.
    if (session_ && state_.handle >= 0) {
        if (!state_.wholePage.empty()) {
            // The page was cleaned up first: the whole page goes back, with the new button.
            std::string page = state_.wholePage;
            // Swaps the old button text for the new one inside the whole page. For example, page
            // "abcXYZdef" with buttonOffset 3, buttonText "XYZ" and result "NEW" becomes
            // "abcNEWdef".
            page.replace(state_.buttonOffset, state_.buttonText.size(), result);
            session_->Update(state_.handle, "DOCUMENT", page);
        } else {
            session_->Update(state_.handle, "BUTTON", result);
        }
    }
    Finish(true);
}

// Uses the same copy-then-read pattern as OnOk. NeedCartDialog opens the cart ID dialog instead of
// storing anything, and any other outcome except Stored leaves state_ as it was.
void AddModifyWindow::OnApply() {
    EditorState edited = state_;
    ReadInto(edited);
    std::string service = ChosenService();
    ApplyOutcome outcome = ApplySettings(notifier_, edited, service);
    if (outcome == ApplyOutcome::NeedCartDialog) {
        OpenCartServiceDialog();
        return;
    }
    if (outcome != ApplyOutcome::Stored) return;
    state_ = edited;
    ValidateStoredSettings();
    if (ApplyEndsSession(state_, service)) {
        Finish(true);
        return;
    }
    ReloadSettings();
}

// Resets only the tax radio, the Taxable box and the unit list. Index 0 of the unit list is "Oz".
// Every other field keeps what was typed.
void AddModifyWindow::OnResetToDefault() {
    taxTrue_->setChecked(true);
    taxableCheck_->setChecked(true);
    unitList_->setCurrentIndex(0);
}

// Looks up the chosen item's text among the stored Quillmart entries; an ID with no entry does
// nothing. The form is read first, so typed values in other fields survive the Fill that follows.
void AddModifyWindow::OnIdentifierChosen(int index) {
    std::string id = text_.Out(scidList_->itemText(index));
    const StoredEntry* entry = settings_.Find(kQuillmart, id);
    if (!entry) return;
    EditorState shown = state_;
    ReadInto(shown);
    shown.fields.merchantID = id;
    ApplyHostedEntry(shown, *entry, true);
    state_ = shown;
    Fill();
}

// Sets cart and merchantID to the chosen service and account for a moment, so that
// FillFromStoredDefaults loads that account's stored defaults. It then restores cart, openedCart
// and merchantID, so only the loaded defaults change.
void AddModifyWindow::OnAccountChosen(const QString& service, int index) {
    EditorState shown = state_;
    ReadInto(shown);
    std::string account = text_.Out(
        (service == kPayPal ? ppEmail_ : service == k2Checkout ? tcoEmail_ : nochexEmail_)
            ->itemText(index));
    std::string savedCart = shown.cart;
    shown.cart = service.toStdString();
    shown.fields.merchantID = account;
    FillFromStoredDefaults(shown, settings_);
    shown.cart = savedCart;
    shown.openedCart = state_.openedCart;
    shown.fields.merchantID = state_.fields.merchantID;
    state_ = shown;
    Fill();
    // This order must match the order of cartChoices_ created in BuildSiteSettingsTab.
    const char* services[] = {kQuillmart, kPayPal, k2Checkout, kNochex};
    for (int i = 0; i < 4; ++i)
        if (service == services[i]) cartChoices_[i]->setChecked(true);
}

// Stores the eight special commands, as read from the form, under the merchant ID currently in the
// form.
void AddModifyWindow::OnSetDefaults() {
    EditorState edited = state_;
    ReadInto(edited);
    std::string commands = SpecialCommandsText(edited.fields.specialCommands);
    SetSpecialCommands(edited.fields.merchantID.c_str(), commands.c_str());
}

// Empties all eight rows and stores empty commands for the ID currently typed in the Shopping Cart
// ID list.
void AddModifyWindow::OnClearDefaults() {
    for (int i = 0; i < 8; ++i) {
        commandNames_[i]->clear();
        commandValues_[i]->clear();
    }
    SetSpecialCommands(text_.Out(scidList_->currentText()).c_str(), "");
}

void AddModifyWindow::OnDeletePayPalEmail() {
    // Settings are reloaded only when the deletion reports success.
    if (DeletePaymentAccount(notifier_, text_.Out(ppEmail_->currentText()), kPayPal))
        ReloadSettings();
}

void AddModifyWindow::OnAddIdentifier() {
    AddShoppingCartIdDialog dialog(notifier_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    ReloadSettings();
    // After the reload refills the list, the newly added ID is put into the list's edit text.
    scidList_->setEditText(dialog.AddedId());
}

void AddModifyWindow::OnDeleteIdentifier() {
    DeleteMerchantIdDialog dialog(notifier_, scidList_->currentText(), this);
    if (dialog.exec() == QDialog::Accepted) ReloadSettings();
}

// The dialog gets a copy that includes unsaved edits, so state_ itself is not changed by it.
void AddModifyWindow::OnMenuRole(const QString& caption) {
    EditorState copy = state_;
    ReadInto(copy);
    CheckoutDialog dialog(caption, copy, settings_, nullptr, notifier_, this);
    dialog.exec();
}

void AddModifyWindow::OnWebEditorHelp() {
    // Without a session or a valid handle the editor name is empty, which gives the "webeditor"
    // page.
    std::string editor = session_ && state_.handle >= 0 ? session_->EditorName(state_.handle) : "";
    std::string subject = editor == "UltraEdit"     ? "ultraedit"
                          : editor == "Dreamweaver" ? "dreamweaver"
                                                    : "webeditor";
    OpenWebPage(ServiceHelpAddress(subject));
}

void AddModifyWindow::OnAbout() {
    AboutDialog dialog(notifier_, this);
    dialog.exec();
}

void AddModifyWindow::OpenCartServiceDialog() {
    ShoppingCartIdDialog dialog(notifier_, this);
    if (dialog.exec() == QDialog::Accepted) ReloadSettings();
}

// Reloads the stored settings for the current cart and keeps the user's typed values in state_. It
// then refills only the four account lists. The typed texts are saved first and put back
// afterwards, because FillServiceLists clears each list. filling_ stays true for the whole refill.
void AddModifyWindow::ReloadSettings() {
    settings_ = LoadCartSettings(notifier_, state_.cart);
    EditorState shown = state_;
    ReadInto(shown);
    state_.fields = shown.fields;
    state_.service = shown.service;
    filling_ = true;
    QString ids[] = {scidList_->currentText(), ppEmail_->currentText(), tcoEmail_->currentText(),
                     nochexEmail_->currentText()};
    FillServiceLists();
    QComboBox* lists[] = {scidList_, ppEmail_, tcoEmail_, nochexEmail_};
    for (int i = 0; i < 4; ++i) lists[i]->setEditText(ids[i]);
    filling_ = false;
}

}  // namespace qm::editor
