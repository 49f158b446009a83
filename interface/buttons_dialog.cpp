// "ButtonsDialog": insert the cart's buy or checkout button, or set the buttons up.
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "interface/buttons_dialogs.h"
#include "interface/host_hooks.h"

namespace qm::cartlink {
namespace {

// The number becomes the button's object name; the constructor later finds the buy, checkout and
// set-up buttons again by that name with findChild, so each number must be unique within the
// dialog.
QPushButton* NumberedButton(QDialog* dialog, const char* text, int number) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(QString::number(number));
    return button;
}

// The image is loaded from the shipped Buttons folder. If it cannot be loaded, the label shows the
// file name instead, or "(not set up)" when no image is chosen. For example, an empty buyImage
// shows "(not set up)".
QLabel* Preview(QDialog* dialog, const ButtonSetup& setup, const std::string& image) {
    auto* label = new QLabel(dialog);
    QPixmap pixmap(ButtonsFolderOf(setup) + QString::fromStdString(image));
    if (pixmap.isNull()) label->setText(image.empty() ? "(not set up)" : QString::fromStdString(image));
    else label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(48);
    return label;
}

}  // namespace

// editorFolder is kept ending in "/", so plain concatenation gives a path such as editorFolder +
// "Buttons/" + image.
QString ButtonsFolderOf(const ButtonSetup& setup) {
    return QString::fromStdString(setup.editorFolder) + "Buttons/";
}

ButtonsDialog::ButtonsDialog(const ButtonSetup& setup, QWidget* parent) : QDialog(parent) {
    setObjectName("ButtonsDialog");
    setWindowTitle("Insert Shopping Cart Button");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString("Cart %1, identifier %2").arg(QString::fromStdString(setup.cartName),
                                                                      QString::fromStdString(setup.cartId))), 0, 0, 1, 2);
    grid->addWidget(Preview(this, setup, setup.buyImage), 1, 0);
    grid->addWidget(Preview(this, setup, setup.checkoutImage), 1, 1);
    QPushButton* buy = NumberedButton(this, "Insert Buy Button", 3001);
    QPushButton* checkout = NumberedButton(this, "Insert Checkout Button", 3002);
    // An insert button stays disabled until its image is chosen, so without images the dialog can
    // only end through Set Up or Cancel.
    buy->setEnabled(!setup.buyImage.empty());
    checkout->setEnabled(!setup.checkoutImage.empty());
    grid->addWidget(buy, 2, 0);
    grid->addWidget(checkout, 2, 1);
    QPushButton* setupButton = NumberedButton(this, "Set Up Buttons...", 3003);
    QPushButton* cancel = NumberedButton(this, "Cancel", 2);
    grid->addWidget(setupButton, 3, 0);
    grid->addWidget(cancel, 3, 1);
    QPushButton* helpBuy = NumberedButton(this, "Help on Buy Buttons", 3004);
    QPushButton* helpDynamic = NumberedButton(this, "Help on Dynamic Buttons", 3005);
    grid->addWidget(helpBuy, 4, 0);
    grid->addWidget(helpDynamic, 4, 1);
    // These three buttons end the dialog with their own number, so exec() returns 3001, 3002 or
    // 3003. Cancel rejects instead, giving 0.
    for (int number : {3001, 3002, 3003})
        connect(findChild<QPushButton*>(QString::number(number)), &QPushButton::clicked, this, [this, number] { done(number); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both help buttons open the same page. They pass an empty value where CartWindow::openHelp
    // passes the session functions.
    for (QPushButton* help : {helpBuy, helpDynamic})
        connect(help, &QPushButton::clicked, this, [] { OpenServicePage({}, "cart-dynamic-buttons.html"); });
}

}  // namespace qm::cartlink
