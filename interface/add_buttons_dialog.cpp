// "AddButtonsDialog": the user's list of images ten rows at a time, each marked unused, buy or
// checkout, with its size.
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "interface/buttons_dialogs.h"
#include "interface/host_hooks.h"

namespace qm::cartlink {
namespace {

// Indexed by radio column. Column 0, 1 or 2 of a row stores or selects the type letter 'U', 'B' or
// 'C'.
constexpr char kTypes[3] = {'U', 'B', 'C'};

template <typename W>
W* Numbered(W* widget, int number) {
    // Gives the widget a numeric object name and returns it, so a widget can be created, named and
    // stored in one expression.
    widget->setObjectName(QString::number(number));
    return widget;
}

}  // namespace

// `list_` refers to the caller's vector, and every edit is written straight into it. The caller
// must keep that vector alive while the dialog exists.
AddButtonsDialog::AddButtonsDialog(std::vector<UserButtonImage>& list, QWidget* parent) : QDialog(parent), list_(list) {
    setObjectName("AddButtonsDialog");
    setWindowTitle("Add Buttons to the Button List");
    auto* grid = new QGridLayout(this);
    const char* headings[] = {"Unused", "Buy", "Checkout", "Image", "Width", "Height"};
    for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(headings[c]), 0, c);
    for (int k = 0; k < kRows; ++k) {
        auto* group = new QButtonGroup(this);
        for (int t = 0; t < 3; ++t) {
            // Radio names follow 4100 + 10 × row + column. For example, the checkout radio of row
            // 2 is named 4100 + 20 + 2 = 4122.
            kinds_[k][t] = Numbered(new QRadioButton(this), 4100 + 10 * k + t);
            // Each row has its own button group, so choosing a type in one row leaves the other
            // rows alone.
            group->addButton(kinds_[k][t]);
            grid->addWidget(kinds_[k][t], k + 1, t);
        }
        names_[k] = Numbered(new QLabel(this), 4200 + 10 * k);
        widths_[k] = Numbered(new QLineEdit(this), 4300 + 10 * k);
        heights_[k] = Numbered(new QLineEdit(this), 4400 + 10 * k);
        for (QLineEdit* edit : {widths_[k], heights_[k]}) {
            // Sizes are at most 9 characters, and they are kept as text. Nothing here checks that
            // they are numbers.
            edit->setMaxLength(9);
            edit->setMaximumWidth(60);
        }
        grid->addWidget(names_[k], k + 1, 3);
        grid->addWidget(widths_[k], k + 1, 4);
        grid->addWidget(heights_[k], k + 1, 5);
    }
    previous_ = Numbered(new QPushButton("Previous Ten", this), 3301);
    next_ = Numbered(new QPushButton("Next Ten", this), 3302);
    auto* ok = Numbered(new QPushButton("OK", this), 1);
    auto* cancel = Numbered(new QPushButton("Cancel", this), 2);
    auto* help = Numbered(new QPushButton("Help", this), 3005);
    grid->addWidget(previous_, kRows + 1, 0, 1, 2);
    grid->addWidget(next_, kRows + 1, 2, 1, 2);
    grid->addWidget(ok, kRows + 2, 3);
    grid->addWidget(cancel, kRows + 2, 4);
    grid->addWidget(help, kRows + 2, 5);
    // `storeRows` must run before `page_` changes, because it writes the rows back to the page
    // being left. Running it after the change would put those values into the wrong entries.
    connect(previous_, &QPushButton::clicked, this, [this] { storeRows(); showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { storeRows(); showPage(page_ + 1); });
    // Cancel only closes the dialog. Rows already stored by an earlier page turn stay changed in
    // the caller's list.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { OpenServicePage({}, "cart-buttons.html#AddingButtons"); });
    showPage(0);
}

void AddButtonsDialog::showPage(int page) {
    // Pages below 0 are clamped to 0, and there is no upper bound. With ten rows, page 2 starts at
    // entry 20.
    page_ = page < 0 ? 0 : page;
    size_t first = size_t(page_) * kRows;
    int filled = 0;
    for (int k = 0; k < kRows; ++k) {
        size_t index = first + size_t(k);
        // A row is shown only when its entry exists and has a name. Otherwise every widget in the
        // row is cleared and disabled.
        bool has = index < list_.size() && !list_[index].name.empty();
        const UserButtonImage* entry = has ? &list_[index] : nullptr;
        filled += has ? 1 : 0;
        for (int t = 0; t < 3; ++t) {
            kinds_[k][t]->setEnabled(has);
            kinds_[k][t]->setAutoExclusive(false);
            // An entry whose type is 0 matches none of the three letters, so none of its radios is
            // checked.
            kinds_[k][t]->setChecked(has && entry->type == kTypes[t]);
            kinds_[k][t]->setAutoExclusive(true);
        }
        names_[k]->setText(has ? QString::fromStdString(entry->name) : QString());
        names_[k]->setEnabled(has);
        widths_[k]->setText(has ? QString::fromStdString(entry->width) : QString());
        heights_[k]->setText(has ? QString::fromStdString(entry->height) : QString());
        widths_[k]->setEnabled(has);
        heights_[k]->setEnabled(has);
    }
    previous_->setEnabled(page_ > 0);
    // Next is offered only when all rows of this page are filled. A partly filled page is
    // therefore the last one that can be reached.
    next_->setEnabled(filled == kRows);
}

void AddButtonsDialog::storeRows() {
    size_t first = size_t(page_) * kRows;
    for (int k = 0; k < kRows; ++k) {
        size_t index = first + size_t(k);
        // Rows past the end of the list have no entry to update, so the loop stops at the first
        // one.
        if (index >= list_.size()) break;
        UserButtonImage& entry = list_[index];
        for (int t = 0; t < 3; ++t)
            if (kinds_[k][t]->isChecked()) entry.type = kTypes[t];
        // An empty field leaves the stored size unchanged, so clearing a width here does not erase
        // it.
        if (!widths_[k]->text().isEmpty()) entry.width = widths_[k]->text().toStdString();
        if (!heights_[k]->text().isEmpty()) entry.height = heights_[k]->text().toStdString();
    }
}

void AddButtonsDialog::accept() {
    // Stores the visible page first, because page turns only save the page they leave.
    storeRows();
    QDialog::accept();
}

}  // namespace qm::cartlink
