// The checkout dialog.
#include "editor/ui/checkout_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/ui/form_helpers.h"

namespace qm::editor {

// role_ is taken from the caption in the initializer list, because the body uses it to decide
// which fields are enabled.
CheckoutDialog::CheckoutDialog(const QString& caption, EditorState& state,
                               const CartSettings& settings, EditorSession* session,
                               Notifier& notifier, QWidget* parent)
    : QDialog(parent), role_(RoleForCaption(caption.toStdString())), state_(state),
      settings_(settings), session_(session), notifier_(notifier) {
    setObjectName("Checkout");
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The list is editable, so an ID that is not among the stored entries can be typed in.
    ids_ = NamedCombo("ComboBox1", true);
    AddRow(grid, "Shopping Cart ID:", ids_);
    merchantName_ = NamedEdit("MerchantName");
    AddRow(grid, "Merchant Name:", merchantName_);
    target_ = NamedEdit("Target");
    AddRow(grid, "Checkout Target:", target_);
    // rowCount() gives the next free row, so the note, the button and the checkbox each sit on
    // their own row under the fields in column 1.
    grid->addWidget(Note("This for HTML Frame, If you do not use frame, left it blank."),
                    grid->rowCount(), 1);
    auto* frame = NamedButton("FrameInstr", "Click Here For Frame Instructions");
    grid->addWidget(frame, grid->rowCount(), 1, Qt::AlignLeft);
    hyperTextLink_ = NamedCheck("HyperTextLinkCheckbox", "HyperText Link");
    grid->addWidget(hyperTextLink_, grid->rowCount(), 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* help = NamedButton("Help", "Help");
    auto* ok = NamedButton("OK", "OK");
    auto* cancel = NamedButton("Cancel", "Cancel");
    ok->setDefault(true);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The checkout target and the hypertext link apply only to the two checkout-button roles.
    // Every other role shows them disabled.
    bool buttonRole = role_ == CheckoutRole::Checkout || role_ == CheckoutRole::PayPalCheckout;
    target_->setEnabled(buttonRole);
    hyperTextLink_->setEnabled(buttonRole);
    connect(ok, &QPushButton::clicked, this, &CheckoutDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Escape and closing the window all reach EndSession through rejected. OK calls
    // EndSession itself, because accept does not emit rejected.
    connect(this, &QDialog::rejected, this, &CheckoutDialog::EndSession);
    connect(help, &QPushButton::clicked, this, [] { OpenWebPage(ServiceHelpAddress("checkout")); });
    connect(frame, &QPushButton::clicked, this, [] { OpenWebPage(ServiceHelpAddress("frames")); });
    // A typed or chosen ID that matches a stored entry fills in its merchant name. An ID with no
    // match leaves the name as it was.
    connect(ids_, &QComboBox::currentTextChanged, this, [this](const QString& id) {
        if (const StoredEntry* entry = settings_.Find(kQuillmart, id.toStdString()))
            merchantName_->setText(QString::fromStdString(entry->Get("MerchantName")));
    });
    Fill();
}

void CheckoutDialog::Fill() {
    bool payPal = role_ == CheckoutRole::PayPalCheckout;
    // The list holds the stored entries of the role's service. If there are none, the list stays
    // empty and only the edit text is shown.
    auto it = settings_.entries.find(payPal ? kPayPal : kQuillmart);
    if (it != settings_.entries.end())
        for (const StoredEntry& entry : it->second) ids_->addItem(QString::fromStdString(entry.name));
    std::string id = state_.fields.merchantID;
    // The button's own merchant ID takes precedence. If it is empty, the role's default is shown
    // instead: in the PayPal role that is defaultPPEmail, otherwise defaultSCID.
    if (id.empty()) id = payPal ? settings_.defaultPPEmail : settings_.defaultSCID;
    ids_->setEditText(QString::fromStdString(id));
    merchantName_->setText(QString::fromStdString(state_.service.merchantName));
    target_->setText(QString::fromStdString(state_.fields.checkoutTarget));
    // Only the exact text "True" ticks the box. Any other value, including an empty one, leaves it
    // clear.
    hyperTextLink_->setChecked(state_.service.linkMode == "True");
}

void CheckoutDialog::OnOk() {
    // The ID is trimmed of surrounding spaces; the target is passed as typed.
    CheckoutInput input{ids_->currentText().trimmed().toStdString(),
                        target_->text().toStdString(), hyperTextLink_->isChecked()};
    CheckoutResult result = RunCheckout(role_, state_, settings_, input, notifier_);
    // The new button text is sent only when RunCheckout asks for it and a live session exists. The
    // session is closed either way.
    if (result.handBack && session_ && state_.handle >= 0)
        session_->Update(state_.handle, "BUTTON", result.text);
    EndSession();
    accept();
}

void CheckoutDialog::EndSession() {
    // sessionClosed_ makes this idempotent, so the OK path and the rejected path together close
    // the handle at most once.
    if (sessionClosed_ || !session_ || state_.handle < 0) return;
    sessionClosed_ = true;
    session_->Close(state_.handle);
}

}  // namespace qm::editor
