// The Item Information, Preferences, Attributes and Special Commands tabs of the Add/Modify
// window.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/ui/add_modify_window.h"
#include "editor/ui/form_helpers.h"

namespace qm::editor {

namespace {

// Index i here pairs with kItemLabels[i] and with the value arrays in FillItem and ReadItem: ID,
// description, price, shipping amount, shipping measure, max quantity decimals.
const char* const kItemEditNames[] = {"TextBox1", "TextBox2", "TextBox3",
                                      "TextBox4", "TextBox5", "TextBox6"};
// "(*)" marks a field as required only in its label; nothing in this file checks it.
const char* const kItemLabels[] = {"Item ID (*)",     "Description (*)",  "Price (*)",
                                   "Shipping Amount", "Shipping Measure", "Max Qty Decimals"};

// A read-only value line with text that can be selected, used for the merchant ID and merchant
// name on the item tab.
QLabel* Value(const char* name) {
    auto* label = Named(new QLabel, name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// Creates the item controls, plus the OK, Reset to Default and Cancel buttons that ConnectCommands
// wires by name.
QWidget* AddModifyWindow::BuildItemTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        itemEdits_[i] = NamedEdit(kItemEditNames[i]);
        // The shipping measure row also holds the unit list. The stored unitPosition is an index
        // into this list, so reordering the units changes what stored positions mean.
        if (i == 4) {
            unitList_ = NamedCombo("ComboBox1", false);
            unitList_->addItems({"Oz", "Lbs", "Kg", "Grams", "Currency", "None"});
            auto* row = new QHBoxLayout;
            row->addWidget(itemEdits_[i], 1);
            row->addWidget(unitList_);
            auto* holder = new QWidget;
            // Zero margins keep the combined row aligned with the single-field rows.
            row->setContentsMargins(0, 0, 0, 0);
            holder->setLayout(row);
            AddRow(grid, kItemLabels[i], holder);
            continue;
        }
        AddRow(grid, kItemLabels[i], itemEdits_[i]);
    }
    itemEdits_[5]->setToolTip(
        "The MaxQtyDecimal applies if partial units of measurement are available for this "
        "product (i.e. 2.33 meters, 1.5 gallons).Default is zero.");
    defaultQty_ = NamedEdit("DefaultQty");
    AddRow(grid, "Default Quantity", defaultQty_);
    taxableCheck_ = NamedCheck("CheckBox1", "Taxable");
    // rowCount gives the next free row, so these lines are appended under the last row.
    grid->addWidget(taxableCheck_, grid->rowCount(), 1);
    grid->addWidget(new QLabel("(*) Required"), grid->rowCount(), 1);
    htmlFilename_ = NamedEdit("HtmlFilename");
    htmlFilename_->setReadOnly(true);
    AddRow(grid, "Html Filename:", htmlFilename_);
    merchantIdLabel_ = Value("MerchantIDLabel");
    AddRow(grid, "Shopping Cart ID:", merchantIdLabel_);
    merchantNameLabel_ = Value("MerchantNameLabel");
    AddRow(grid, "Merchant Name:", merchantNameLabel_);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    // Default button, so Return in the item tab's fields selects OK.
    okButton_ = NamedButton("OKButton", "OK");
    okButton_->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(NamedButton("CommandButton4", "Reset to Default"));
    buttons->addWidget(NamedButton("CommandButton2", "Cancel"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

QWidget* AddModifyWindow::BuildPreferencesTab() {
    auto* page = new QWidget;
    auto* buy = new QGroupBox("BUY Button Methods:");
    auto* buyGrid = new QGridLayout(buy);
    const char* buyNames[] = {"BuyButtonOption1", "BuyButtonOption2", "BuyButtonOption3"};
    const char* buyCaptions[] = {"Stay Put Method", "Go to Checkout", "Add pop up"};
    // Index 0 is Stay Put, 1 is Go to Checkout and 2 is Add pop up. FillPreferences and ReadItem
    // map the buy method strings to these indexes.
    for (int i = 0; i < 3; ++i) {
        buyOptions_[i] = NamedRadio(buyNames[i], buyCaptions[i]);
        // Each radio spans two columns, so it covers the label and field columns that AddRow uses
        // for the popup sizes.
        buyGrid->addWidget(buyOptions_[i], i, 0, 1, 2);
    }
    popUpWidth_ = NamedEdit("PopUpWidth");
    popUpHeight_ = NamedEdit("PopUpHeight");
    AddRow(buyGrid, "Pop Up Width", popUpWidth_);
    AddRow(buyGrid, "Pop Up Height", popUpHeight_);
    auto* quantity = new QGroupBox("Quantity:");
    auto* quantityLayout = new QVBoxLayout(quantity);
    // Option 0 is read back as "Fixed" and option 1 as "Edit".
    quantityOptions_[0] = NamedRadio("QuantityOption1", "1 with no edit");
    quantityOptions_[1] = NamedRadio("QuantityOption2", "Buyer can enter quantity");
    for (auto* option : quantityOptions_) quantityLayout->addWidget(option);
    auto* tax = new QGroupBox("Sales Tax:");
    auto* taxLayout = new QVBoxLayout(tax);
    taxLayout->addWidget(
        Note("Sales taxes can be charged for one or more states or zip/postal code ranges."));
    // taxTrue_ and taxFalse_ share the tax group box as parent and so exclude each other. ReadItem
    // takes Taxable from taxTrue_.
    taxTrue_ = NamedRadio("OptionButton1", "True");
    taxFalse_ = NamedRadio("OptionButton2", "False");
    taxLayout->addWidget(taxTrue_);
    taxLayout->addWidget(taxFalse_);
    noRepeat_ = NamedCheck("NoRepeatCheckBox", "No Repeat item:");
    noRepeat_->setToolTip("If checked the item will not be added to shopping cart more than once "
                          "if user clicks multiple times");
    hyperTextLink_ = NamedCheck("HyperTextLinkCheckbox", "HyperText Link");
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buy);
    left->addWidget(quantity);
    auto* right = new QVBoxLayout;
    right->addWidget(tax);
    right->addWidget(noRepeat_);
    right->addWidget(hyperTextLink_);
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Note("You have to click Apply to save your preferences!"), 1);
    bottom->addWidget(NamedButton("ApplyButton1", "Apply"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addStretch();
    layout->addLayout(bottom);
    return page;
}

// Builds three attribute rows under a header row, with the Value header spanning both number
// columns 2 and 3.
QWidget* AddModifyWindow::BuildAttributesTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Title"), 0, 0);
    grid->addWidget(new QLabel("Method"), 0, 1);
    grid->addWidget(new QLabel("Value"), 0, 2, 1, 2);
    grid->addWidget(new QLabel("Description"), 0, 4);
    grid->addWidget(new QLabel("Options"), 0, 5);
    // The number edit names do not follow a pattern, so they are listed per row.
    const char* numberNames[3][2] = {
        {"TextBox12", "TextBox13"}, {"TextBox18", "TextBox19"}, {"TextBox23", "TextBox24"}};
    for (int i = 0; i < 3; ++i) {
        QByteArray n = QByteArray::number(i + 1);
        AttributeControls& row = attributes_[i];
        row.title = NamedEdit(("ATitle" + n).constData());
        // For rows 1 to 3 this gives the method combos the names ComboBox3, ComboBox4 and
        // ComboBox5.
        row.method = NamedCombo(("ComboBox" + QByteArray::number(i + 3)).constData(), false);
        // The empty first item stands for no method. SetComboText selects it for an empty stored
        // method.
        row.method->addItems({"", "DROPDOWN", "CHECKBOX", "EDITABLE", "TEXTAREA"});
        row.number1 = NamedEdit(numberNames[i][0]);
        row.number2 = NamedEdit(numberNames[i][1]);
        // Fits five zero digits plus 16 pixels. The second number field copies this width.
        row.number1->setMaximumWidth(row.number1->fontMetrics().horizontalAdvance("00000") + 16);
        row.number2->setMaximumWidth(row.number1->maximumWidth());
        row.description = NamedEdit(("ADesc" + n).constData());
        row.options = NamedCombo(("AOption" + n).constData(), true);
        row.options->addItem("");
        // After the empty item come PredefinedList1 to PredefinedList9. The combo is editable, so
        // other option names can be typed.
        for (int k = 1; k <= 9; ++k) row.options->addItem(QString("PredefinedList%1").arg(k));
        QWidget* cells[] = {row.title, row.method, row.number1, row.number2, row.description,
                            row.options};
        // Each row's cells go into columns 0 to 5, matching the header.
        for (int c = 0; c < 6; ++c) grid->addWidget(cells[c], i + 1, c);
    }
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(4, 2);
    grid->setColumnStretch(5, 3);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(NamedButton("AttributeHelp", "Click Here For Attributes Online Help"), 0,
                      Qt::AlignLeft);
    layout->addStretch();
    return page;
}

// Builds eight numbered name/value rows, which Fill, ReadItem and OnClearDefaults reach by index 0
// to 7.
QWidget* AddModifyWindow::BuildSpecialCommandsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Note("Special Commands are only needed by a few shopping carts. Each "
                           "command has a name and Value."));
    layout->addWidget(Note("Most shopping carts will leave these fields blank"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Command Name"), 0, 1);
    grid->addWidget(new QLabel("Value"), 0, 2);
    for (int i = 0; i < 8; ++i) {
        // The fixed "0" prefix gives the names "Name01" to "Name08" and "Value01" to "Value08",
        // for example i = 0 gives "01".
        QByteArray n = QByteArray("0") + QByteArray::number(i + 1);
        commandNames_[i] = NamedEdit(("Name" + n).constData());
        commandValues_[i] = NamedEdit(("Value" + n).constData());
        // Column 0 shows the row number 1 to 8; the two fields go in columns 1 and 2.
        grid->addWidget(new QLabel(QString::number(i + 1)), i + 1, 0);
        grid->addWidget(commandNames_[i], i + 1, 1);
        grid->addWidget(commandValues_[i], i + 1, 2);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NamedButton("SetSpecialCommand", "Set Defaults"));
    buttons->addWidget(NamedButton("ClearSpecialCommand", "Clear Defaults"));
    buttons->addStretch();
    buttons->addWidget(
        NamedButton("ContactQuillmart", "Click Here For Special Commands Online Instructions"));
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

}  // namespace qm::editor
