// "SetupButtonsDialog": the cart's buy and checkout images from the ".specs" files, their
// sizes (Flash movies only) and the image path under the site root.
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "interface/buttons_dialogs.h"
#include "interface/host_hooks.h"
#include "interface/window_texts.h"

namespace qm::cartlink {
namespace {

// Sets the widget's object name to the number's decimal text (3101 gives "3101") and returns the
// same widget, so it can be created and named in one expression.
template <typename W>
W* Numbered(W* widget, int number) {
    widget->setObjectName(QString::number(number));
    return widget;
}

// Selects the row whose image name equals `current`. Because the loop runs on after a match, the
// last duplicate wins. With no match, row 0 is selected. On an empty list nothing can be selected,
// so currentRow stays -1.
QListWidget* FillList(QDialog* dialog, int number, const std::vector<ButtonImage>& images, const std::string& current) {
    auto* list = Numbered(new QListWidget(dialog), number);
    int selected = 0;
    for (size_t i = 0; i < images.size(); ++i) {
        list->addItem(QString::fromStdString(images[i].name));
        if (images[i].name == current) selected = int(i);
    }
    list->setCurrentRow(selected);
    return list;
}

}  // namespace

SetupButtonsDialog::SetupButtonsDialog(ButtonSetup& setup, const ImageScan& scan, QWidget* parent)
    : QDialog(parent), setup_(setup), scan_(scan) {
    setObjectName("SetupButtonsDialog");
    setWindowTitle("Set Up Shopping Cart Buttons");
    auto* grid = new QGridLayout(this);
    const char* headings[] = {"Buy buttons", "Checkout buttons"};
    const std::vector<ButtonImage>* images[] = {&scan.buy, &scan.checkout};
    const std::string* current[] = {&setup.buyImage, &setup.checkoutImage};
    // Side 0 is buy and uses grid columns 0 to 1; side 1 is checkout and uses columns 2 to 3. The
    // lists are numbered 3001 and 3002.
    for (int side = 0; side < 2; ++side) {
        int column = side * 2;
        grid->addWidget(new QLabel(headings[side]), 0, column, 1, 2);
        lists_[side] = FillList(this, 3001 + side, *images[side], *current[side]);
        grid->addWidget(lists_[side], 1, column, 1, 2);
        previews_[side] = new QLabel(this);
        previews_[side]->setMinimumHeight(48);
        previews_[side]->setAlignment(Qt::AlignCenter);
        grid->addWidget(previews_[side], 2, column, 1, 2);
        for (int k = 0; k < 2; ++k) {
            // Field 0 is buy width, 1 buy height, 2 checkout width and 3 checkout height. Their
            // edits are numbered 3101 to 3104 and their kind labels 3201 to 3204.
            int field = side * 2 + k;
            grid->addWidget(new QLabel(k == 0 ? "Width" : "Height"), 3 + k, column);
            sizes_[field] = Numbered(new QLineEdit(this), 3101 + field);
            sizes_[field]->setMaxLength(30);
            grid->addWidget(sizes_[field], 3 + k, column + 1);
            kinds_[field] = Numbered(new QLabel(this), 3201 + field);
            grid->addWidget(kinds_[field], 5, column + k);
        }
        // The lambda captures the side, so each list refreshes only its own sizes, kind labels and
        // preview.
        connect(lists_[side], &QListWidget::currentRowChanged, this, [this, side] { updateStatus(side == 0); });
    }
    grid->addWidget(new QLabel("Image path"), 6, 0);
    imagePath_ = Numbered(new QLineEdit(QString::fromStdString(setup.imagePath), this), 3105);
    imagePath_->setMaxLength(254);
    grid->addWidget(imagePath_, 6, 1, 1, 3);
    grid->addWidget(new QLabel("Site root"), 7, 0);
    auto* siteRoot = Numbered(new QLineEdit(QString::fromStdString(setup.siteRoot), this), 3106);
    siteRoot->setReadOnly(true);
    grid->addWidget(siteRoot, 7, 1, 1, 3);
    auto* ok = Numbered(new QPushButton("OK", this), 1);
    auto* cancel = Numbered(new QPushButton("Cancel", this), 2);
    auto* help = Numbered(new QPushButton("Help", this), 3005);
    grid->addWidget(ok, 8, 1);
    grid->addWidget(cancel, 8, 2);
    grid->addWidget(help, 8, 3);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { OpenServicePage({}, "cart-buttons.html#SelectButtons"); });
    // Both sides are first filled from their selected rows, before any stored sizes are applied.
    updateStatus(true);
    updateStatus(false);
    // Stored sizes win over those of the image's description.
    const std::string* stored[] = {&setup.buyWidth, &setup.buyHeight, &setup.checkoutWidth, &setup.checkoutHeight};
    // This must follow the updateStatus calls above, which overwrite the size fields. Only
    // non-empty stored sizes replace the image's own.
    for (int field = 0; field < 4; ++field)
        if (!stored[field]->empty()) sizes_[field]->setText(QString::fromStdString(*stored[field]));
}

// A row outside the image list (for example -1 on an empty list) leaves the fields as they are.
// Sizes are editable only for Flash entries. A Flash entry splits "Macromedia" and "Flash (SWF)"
// across the side's two kind labels. The preview falls back to the image name when the file does
// not load as a pixmap.
void SetupButtonsDialog::updateStatus(bool buy) {
    int side = buy ? 0 : 1;
    const std::vector<ButtonImage>& images = buy ? scan_.buy : scan_.checkout;
    int row = lists_[side]->currentRow();
    if (row < 0 || row >= int(images.size())) return;
    const ButtonImage& entry = images[size_t(row)];
    sizes_[side * 2]->setText(QString::fromStdString(entry.width));
    sizes_[side * 2 + 1]->setText(QString::fromStdString(entry.height));
    for (int k = 0; k < 2; ++k) sizes_[side * 2 + k]->setEnabled(entry.flash);
    kinds_[side * 2]->setText(entry.flash ? "Macromedia" : "");
    kinds_[side * 2 + 1]->setText(entry.flash ? "Flash (SWF)" : "");
    QPixmap pixmap(ButtonsFolderOf(setup_) + QString::fromStdString(entry.name));
    if (pixmap.isNull()) previews_[side]->setText(QString::fromStdString(entry.name));
    else previews_[side]->setPixmap(pixmap);
}

// Only valid rows replace the stored image names, and empty size fields keep their stored values.
// The image path is normalised only when given.
void SetupButtonsDialog::accept() {
    int rows[] = {lists_[0]->currentRow(), lists_[1]->currentRow()};
    if (rows[0] >= 0 && rows[0] < int(scan_.buy.size())) setup_.buyImage = scan_.buy[size_t(rows[0])].name;
    if (rows[1] >= 0 && rows[1] < int(scan_.checkout.size())) setup_.checkoutImage = scan_.checkout[size_t(rows[1])].name;
    std::string* sizes[] = {&setup_.buyWidth, &setup_.buyHeight, &setup_.checkoutWidth, &setup_.checkoutHeight};
    for (int field = 0; field < 4; ++field)
        if (!sizes_[field]->text().isEmpty()) *sizes[field] = sizes_[field]->text().toStdString();
    if (!imagePath_->text().isEmpty()) setup_.imagePath = NormaliseImagePath(imagePath_->text().toStdString());
    // The folder is built from the site root and the image path as just stored.
    std::string folder = ImageFolder(setup_.siteRoot, setup_.imagePath);
    // A missing folder must be approved and created first. Answering No, or a failed mkpath,
    // returns without closing, so the user can change the path; `confirmed` is set only when every
    // check passes.
    if (!QDir(QString::fromStdString(folder)).exists()) {
        QString question = QString::fromLatin1(texts::kButtonPathMissing).arg(QString::fromStdString(setup_.imagePath));
        if (ShowCartMessage(this, question, texts::kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        if (!QDir().mkpath(QString::fromStdString(folder))) {
            ShowCartMessage(this, QString::fromLatin1(texts::kCannotCreate).arg(QString::fromStdString(folder)),
                            texts::kTitle, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    setup_.confirmed = true;
    QDialog::accept();
}

}  // namespace qm::cartlink
