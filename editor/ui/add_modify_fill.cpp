// Showing the editor state in the Add/Modify window's controls and reading it back.
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "editor/ui/add_modify_window.h"
#include "editor/ui/form_helpers.h"

namespace qm::editor {

namespace {

// The test trims and ignores case. "True", " yes ", "1" and "Y" give true; anything else,
// including an empty string, gives false.
bool IsTrue(const std::string& value) {
    QString v = QString::fromLatin1(value.c_str()).trimmed().toLower();
    return v == "true" || v == "1" || v == "y" || v == "yes";
}

// Text that is not in the list and is not empty is appended as a new item so it can be selected.
// Editable combos get the text as their edit text; other combos get its index, and empty unknown
// text selects item 0.
void SetComboText(QComboBox* combo, const QString& text) {
    int index = combo->findText(text);
    if (index < 0 && !text.isEmpty()) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace

// Pushes state_ into every control, with filling_ true for the whole time so that code checking it
// can tell these changes were made by the program.
void AddModifyWindow::Fill() {
    filling_ = true;
    FillItem();
    FillPreferences();
    FillAttributes();
    FillSiteSettings();
    for (int i = 0; i < 8; ++i) {
        commandNames_[i]->setText(text_.In(state_.fields.specialCommands[i].name));
        commandValues_[i]->setText(text_.In(state_.fields.specialCommands[i].value));
    }
    // A session function containing "AddModifyShopping" enables tabs 0 and 2 and puts focus on the
    // first item field. Without it those tabs are disabled and tab 3 is shown.
    bool withButton = state_.function.find("AddModifyShopping") != std::string::npos;
    tabs_->setTabEnabled(0, withButton);
    tabs_->setTabEnabled(2, withButton);
    if (!withButton) tabs_->setCurrentIndex(3);
    else itemEdits_[0]->setFocus();
    filling_ = false;
}

void AddModifyWindow::FillItem() {
    const ButtonFields& f = state_.fields;
    const std::string* values[] = {&f.itemID, &f.description, &f.price, &f.shippingAmount,
                                   &f.shippingMeasure, &f.maxQtyDecimals};
    // The values must keep the same order as kItemEditNames and as the array in ReadItem.
    for (int i = 0; i < 6; ++i) itemEdits_[i]->setText(text_.In(*values[i]));
    int unit = state_.service.unitPosition;
    // A unit position outside the list, for example -1, or 6 with six units, falls back to 0.
    unitList_->setCurrentIndex(unit >= 0 && unit < unitList_->count() ? unit : 0);
    defaultQty_->setText(text_.In(f.defaultQuantity));
    taxableCheck_->setChecked(IsTrue(f.taxable));
    htmlFilename_->setText(text_.In(state_.filename));
    merchantIdLabel_->setText(text_.In(f.merchantID));
    merchantNameLabel_->setText(text_.In(state_.service.merchantName));
}

void AddModifyWindow::FillPreferences() {
    const ButtonFields& f = state_.fields;
    // "StayPut" maps to 0 and "AddPopUp" to 2. Any other value, including an empty one, maps to 1.
    // ReadItem writes "ReviewCheckout" for option 1.
    int buy = f.buyMethod == "StayPut" ? 0 : f.buyMethod == "AddPopUp" ? 2 : 1;
    buyOptions_[buy]->setChecked(true);
    // A stored "0" is shown as an empty box. ReadItem then reads it back as "".
    popUpWidth_->setText(text_.In(f.popupWidth == "0" ? std::string() : f.popupWidth));
    popUpHeight_->setText(text_.In(f.popupHeight == "0" ? std::string() : f.popupHeight));
    // Only "Edit" selects option 1; any other value selects the fixed quantity.
    quantityOptions_[f.quantityMethod == "Edit" ? 1 : 0]->setChecked(true);
    (IsTrue(f.taxable) ? taxTrue_ : taxFalse_)->setChecked(true);
    noRepeat_->setChecked(IsTrue(f.noRepeat));
    hyperTextLink_->setChecked(IsTrue(state_.service.linkMode));
    // Called once the buy option and the popup sizes are already set.
    OnBuyMethodChanged();
}

void AddModifyWindow::FillAttributes() {
    for (int i = 0; i < 3; ++i) {
        const AttributeRow& row = state_.fields.attributes[i];
        AttributeControls& c = attributes_[i];
        c.title->setText(text_.In(row.title));
        SetComboText(c.method, text_.In(row.method));
        c.number1->setText(text_.In(row.number1));
        c.number2->setText(text_.In(row.number2));
        c.description->setText(text_.In(row.description));
        SetComboText(c.options, text_.In(row.options));
    }
}

// Rebuilds each account list from the stored entries of its service. A service with no entries
// leaves an empty list. Signals are blocked while clearing and adding, and clearing also drops the
// edit text, so callers set it again afterwards.
void AddModifyWindow::FillServiceLists() {
    struct List {
        QComboBox* combo;
        const char* service;
    } lists[] = {{scidList_, kQuillmart}, {ppEmail_, kPayPal}, {tcoEmail_, k2Checkout},
                 {nochexEmail_, kNochex}};
    for (const List& list : lists) {
        list.combo->blockSignals(true);
        list.combo->clear();
        auto it = settings_.entries.find(list.service);
        if (it != settings_.entries.end())
            for (const StoredEntry& entry : it->second) list.combo->addItem(text_.In(entry.name));
        list.combo->blockSignals(false);
    }
}

void AddModifyWindow::FillSiteSettings() {
    const ButtonFields& f = state_.fields;
    const ServiceFields& s = state_.service;
    FillServiceLists();
    const char* services[] = {kQuillmart, kPayPal, k2Checkout, kNochex};
    for (int i = 0; i < 4; ++i)
        if (state_.cart == services[i]) cartChoices_[i]->setChecked(true);
    OnServiceChosen();
    // The Quillmart cart shows the button's own merchant ID; any other cart shows the stored
    // default ID.
    scidList_->setEditText(text_.In(state_.cart == kQuillmart ? f.merchantID
                                                               : settings_.defaultSCID));
    merchantName_->setText(text_.In(s.merchantName));
    processingUrl_->setText(text_.In(f.processingURL));
    siteDirectory_->setText(text_.In(f.siteDirectory));
    // rfind with position 0 works as a prefix test. "shopcart/qmshops/x" selects QmShop; anything
    // else, including an empty directory, selects General.
    bool qmShop = f.siteDirectory.rfind("shopcart/qmshops/", 0) == 0;
    serviceQmShop_->setChecked(qmShop);
    serviceGeneral_->setChecked(!qmShop);
    // An empty PayPal account falls back to the stored default PayPal email.
    ppEmail_->setEditText(text_.In(s.ppAccount.empty() ? settings_.defaultPPEmail : s.ppAccount));
    // The edits and values arrays are paired by index, 11 each, and must stay in the same order.
    QLineEdit* edits[] = {ppReturnUrl_,  ppCancelUrl_, ppImgUrl_,        ppMessageTitle_,
                          ppHandling_,   sellerNumber_, receiptUrl_,     backgroundColor_,
                          linkColor_,    textColor_,    coTarget_};
    const std::string* values[] = {&s.ppReturnURL,     &s.ppCancelURL, &s.ppImageURL,
                                   &s.ppMessageTitle,  &s.ppHandling,  &s.sellerNumber,
                                   &s.receiptURL,      &s.backgroundColor, &s.linkColor,
                                   &s.textColor,       &f.checkoutTarget};
    for (int i = 0; i < 11; ++i) edits[i]->setText(text_.In(*values[i]));
    // An empty currency shows "USD", which is already in CurrencyList, so no item is added.
    SetComboText(ppCurrency_, text_.In(s.ppCurrency.empty() ? "USD" : s.ppCurrency));
    addInfo_->setChecked(IsTrue(s.ppAddInfo));
    shipPerItem_->setChecked(IsTrue(s.ppShipPerItem));
    tcoEmail_->setEditText(text_.In(s.tcoEmail));
    SetComboText(tcoCurrency_, text_.In(s.tcoCurrency.empty() ? "USD" : s.tcoCurrency));
    nochexEmail_->setEditText(text_.In(s.nochexEmail));
}

// Reverses Fill into whatever state the caller passes. Callers pass a copy so that a refused or
// cancelled action leaves state_ as it was. The filename and cart are not read back.
void AddModifyWindow::ReadInto(EditorState& state) const {
    ReadItem(state);
    ReadServices(state);
}

void AddModifyWindow::ReadItem(EditorState& state) const {
    ButtonFields& f = state.fields;
    std::string* values[] = {&f.itemID, &f.description, &f.price, &f.shippingAmount,
                             &f.shippingMeasure, &f.maxQtyDecimals};
    for (int i = 0; i < 6; ++i) *values[i] = Out(itemEdits_[i]);
    state.service.unitPosition = unitList_->currentIndex();
    f.defaultQuantity = Out(defaultQty_);
    // Taxable is read from the radio on the Preferences tab, not from the Taxable check box on the
    // item tab.
    f.taxable = taxTrue_->isChecked() ? "True" : "False";
    // If no buy option is checked, the result is "AddPopUp".
    f.buyMethod = buyOptions_[0]->isChecked()   ? "StayPut"
                  : buyOptions_[1]->isChecked() ? "ReviewCheckout"
                                                : "AddPopUp";
    f.quantityMethod = quantityOptions_[0]->isChecked() ? "Fixed" : "Edit";
    f.noRepeat = noRepeat_->isChecked() ? "True" : "False";
    f.popupWidth = Out(popUpWidth_);
    f.popupHeight = Out(popUpHeight_);
    f.checkoutTarget = Out(coTarget_);
    for (int i = 0; i < 3; ++i) {
        const AttributeControls& c = attributes_[i];
        AttributeRow& row = f.attributes[i];
        row.title = Out(c.title);
        row.method = text_.Out(c.method->currentText());
        row.number1 = Out(c.number1);
        row.number2 = Out(c.number2);
        row.description = Out(c.description);
        row.options = text_.Out(c.options->currentText());
    }
    for (int i = 0; i < 8; ++i) {
        f.specialCommands[i].name = Out(commandNames_[i]);
        f.specialCommands[i].value = Out(commandValues_[i]);
    }
}

// The merchant ID always comes from the Quillmart ID list's current text, whichever cart is
// chosen.
void AddModifyWindow::ReadServices(EditorState& state) const {
    ButtonFields& f = state.fields;
    ServiceFields& s = state.service;
    f.merchantID = text_.Out(scidList_->currentText());
    f.processingURL = Out(processingUrl_);
    f.siteDirectory = Out(siteDirectory_);
    s.merchantName = Out(merchantName_);
    s.linkMode = hyperTextLink_->isChecked() ? "True" : "False";
    s.ppAccount = text_.Out(ppEmail_->currentText());
    s.ppReturnURL = Out(ppReturnUrl_);
    s.ppCancelURL = Out(ppCancelUrl_);
    s.ppImageURL = Out(ppImgUrl_);
    s.ppMessageTitle = Out(ppMessageTitle_);
    s.ppHandling = Out(ppHandling_);
    s.ppCurrency = text_.Out(ppCurrency_->currentText());
    s.ppAddInfo = addInfo_->isChecked() ? "True" : "False";
    s.ppShipPerItem = shipPerItem_->isChecked() ? "True" : "False";
    s.tcoEmail = text_.Out(tcoEmail_->currentText());
    s.sellerNumber = Out(sellerNumber_);
    s.receiptURL = Out(receiptUrl_);
    s.backgroundColor = Out(backgroundColor_);
    s.linkColor = Out(linkColor_);
    s.textColor = Out(textColor_);
    s.tcoCurrency = text_.Out(tcoCurrency_->currentText());
    s.nochexEmail = text_.Out(nochexEmail_->currentText());
}

}  // namespace qm::editor
