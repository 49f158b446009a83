// The Site Settings tab of the Add/Modify window: the cart choice and a page per service.
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/ui/add_modify_window.h"
#include "editor/ui/form_helpers.h"

namespace qm::editor {

namespace {

// Puts the grid, and an optional extra row under it, on a new page with no parent. addTab later
// gives that page its owner. Column 1 stretches so the input fields take the spare width, and the
// final stretch keeps the rows at the top.
QWidget* PageWith(QGridLayout* grid, QLayout* extra = nullptr) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    if (extra) layout->addLayout(extra);
    layout->addStretch();
    return page;
}

// Editable, so codes outside these six can be typed; SetComboText appends any unknown stored code.
QComboBox* CurrencyList(const char* name) {
    auto* combo = NamedCombo(name, true);
    combo->addItems({"USD", "CAD", "EUR", "GBP", "JPY", "AUD"});
    return combo;
}

}  // namespace

// Creates the controls that Fill and ReadServices use through members, so it must run before
// either of them. The button names must match those in ConnectCommands.
QWidget* AddModifyWindow::BuildQuillmartPage() {
    auto* grid = new QGridLayout;
    // Editable, so an ID that is not stored yet can be typed; ReadServices takes whatever text is
    // current.
    scidList_ = NamedCombo("ComboBox2", true);
    AddRow(grid, "Shopping Cart ID:", scidList_);
    merchantName_ = NamedEdit("TextBox10");
    AddRow(grid, "Merchant Name:", merchantName_);
    processingUrl_ = NamedEdit("TextBox8");
    AddRow(grid, "Processing URL:", processingUrl_);
    siteDirectory_ = NamedEdit("TextBox9");
    AddRow(grid, "Site Directory:", siteDirectory_);
    // The two service radios share this group box as their parent, so only one of them can be
    // checked.
    auto* type = new QGroupBox("Type of Shopping Cart Service");
    auto* typeLayout = new QVBoxLayout(type);
    serviceGeneral_ = NamedRadio("OptionButton4", "General (Quillmart web site)");
    serviceQmShop_ = NamedRadio("OptionButton5", "Shopping Cart Service (QmShop)");
    typeLayout->addWidget(serviceGeneral_);
    typeLayout->addWidget(serviceQmShop_);
    auto* extra = new QHBoxLayout;
    extra->addWidget(type, 1);
    auto* idButtons = new QVBoxLayout;
    idButtons->addWidget(NamedButton("AddSCIDbutton", "Add Shopping Cart ID"));
    idButtons->addWidget(NamedButton("CommandButton8", "Delete Shopping Cart ID"));
    idButtons->addStretch();
    extra->addLayout(idButtons);
    return PageWith(grid, extra);
}

QWidget* AddModifyWindow::BuildPayPalPage() {
    auto* grid = new QGridLayout;
    ppEmail_ = NamedCombo("PPEmailCB", true);
    AddRow(grid, "Email:", ppEmail_);
    ppReturnUrl_ = NamedEdit("PPReturnURL");
    AddRow(grid, "Return URL:", ppReturnUrl_);
    ppCancelUrl_ = NamedEdit("PPCancelURL");
    AddRow(grid, "Cancel URL:", ppCancelUrl_);
    ppImgUrl_ = NamedEdit("PPImgURL");
    AddRow(grid, "Image URL:", ppImgUrl_);
    ppMessageTitle_ = NamedEdit("PPMessageTitle");
    AddRow(grid, "Message Title:", ppMessageTitle_);
    ppHandling_ = NamedEdit("PPHandling");
    AddRow(grid, "Handling:", ppHandling_);
    ppCurrency_ = CurrencyList("CurrencyCB");
    AddRow(grid, "Currency:", ppCurrency_);
    auto* extra = new QHBoxLayout;
    addInfo_ = NamedCheck("AddInfo", "Customer Additional Information");
    shipPerItem_ = NamedCheck("ShipPerItem", "Shipping Per Item");
    extra->addWidget(addInfo_);
    extra->addWidget(shipPerItem_);
    extra->addStretch();
    // Wired by name to OnDeletePayPalEmail, which deletes the account currently shown in the
    // PayPal email list.
    extra->addWidget(NamedButton("DeletePPEmail", "Delete PayPal Email"));
    return PageWith(grid, extra);
}

QWidget* AddModifyWindow::BuildTwoCheckoutPage() {
    auto* grid = new QGridLayout;
    tcoEmail_ = NamedCombo("TCOEmailCB", true);
    AddRow(grid, "Email:", tcoEmail_);
    sellerNumber_ = NamedEdit("SellerNumber");
    AddRow(grid, "Seller Number:", sellerNumber_);
    receiptUrl_ = NamedEdit("ReceiptURL");
    AddRow(grid, "Receipt URL:", receiptUrl_);
    backgroundColor_ = NamedEdit("BackgroundColor");
    AddRow(grid, "Background Color:", backgroundColor_);
    linkColor_ = NamedEdit("LinkColor");
    AddRow(grid, "Link Color:", linkColor_);
    textColor_ = NamedEdit("TextColor");
    AddRow(grid, "Text Color:", textColor_);
    tcoCurrency_ = CurrencyList("TCOCurrency");
    AddRow(grid, "Currency:", tcoCurrency_);
    return PageWith(grid);
}

QWidget* AddModifyWindow::BuildNochexPage() {
    auto* grid = new QGridLayout;
    nochexEmail_ = NamedCombo("NOCHEXEmailCB", true);
    AddRow(grid, "Email:", nochexEmail_);
    return PageWith(grid);
}

// Creates the four cart radios in the same order as the service arrays used in FillSiteSettings
// and OnAccountChosen. The service pages are added in that order as well.
QWidget* AddModifyWindow::BuildSiteSettingsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel("Shopping Cart:"));
    const char* names[] = {"QuillmartCart", "PayPalCart", "TwoCheckoutCart", "NOCHEXCart"};
    const char* captions[] = {"Quillmart", "PayPal", "2Checkout", "NOCHEX"};
    // Group ids 0 to 3 follow the cart order, and the group's exclusive default lets only one cart
    // be checked.
    auto* group = new QButtonGroup(page);
    for (int i = 0; i < 4; ++i) {
        cartChoices_[i] = NamedRadio(names[i], captions[i]);
        group->addButton(cartChoices_[i], i);
        choice->addWidget(cartChoices_[i]);
    }
    choice->addStretch();
    layout->addLayout(choice);
    serviceTabs_ = Named(new QTabWidget, "ServiceTabs");
    serviceTabs_->addTab(BuildQuillmartPage(), "Quillmart");
    serviceTabs_->addTab(BuildPayPalPage(), "PayPal");
    serviceTabs_->addTab(BuildTwoCheckoutPage(), "2Checkout");
    serviceTabs_->addTab(BuildNochexPage(), "NOCHEX");
    layout->addWidget(serviceTabs_, 1);
    auto* target = new QGridLayout;
    coTarget_ = NamedEdit("COTarget");
    AddRow(target, "Checkout Target", coTarget_);
    // rowCount is the next free row, so the note and the frame button go below the target field.
    target->addWidget(Note("Checkout Target for Html Page using Frame ONLY. If you don't use "
                           "frame, left it Blank."),
                      target->rowCount(), 1);
    target->addWidget(NamedButton("FrameInstr", "Click Here For Frame Instructions"),
                      target->rowCount(), 1, Qt::AlignLeft);
    target->setColumnStretch(1, 1);
    layout->addLayout(target);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // These names are connected in ConnectCommands to OnApply, the settings help page and Finish.
    buttons->addWidget(NamedButton("ApplyButton", "Apply"));
    buttons->addWidget(NamedButton("HelpButton", "Online Help"));
    buttons->addWidget(NamedButton("Cancel", "Cancel"));
    layout->addLayout(buttons);
    return page;
}

}  // namespace qm::editor
