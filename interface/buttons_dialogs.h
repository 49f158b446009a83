// The three dialogs of button insertion: choosing the button to insert, setting up the cart's
// images, and adding unlisted images to the user's list. Controls carry their numbers as
// object names.
#pragma once

#include <QDialog>
#include <vector>

#include "interface/button_insertion.h"
#include "interface/button_images.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qm::cartlink {

// "ButtonsDialog": ends with 3001 (buy), 3002 (checkout), 3003 (set up) or 0 (Cancel).
class ButtonsDialog : public QDialog {
    Q_OBJECT
public:
    ButtonsDialog(const ButtonSetup& setup, QWidget* parent = nullptr);
};

// "SetupButtonsDialog": the cart's buy and checkout images, their sizes, the image path.
class SetupButtonsDialog : public QDialog {
    Q_OBJECT
public:
    SetupButtonsDialog(ButtonSetup& setup, const ImageScan& scan, QWidget* parent = nullptr);
    void accept() override;

private:
    void updateStatus(bool buy);
    ButtonSetup& setup_;
    const ImageScan& scan_;
    QListWidget* lists_[2];
    QLineEdit* sizes_[4];
    QLabel* kinds_[4];
    QLabel* previews_[2];
    QLineEdit* imagePath_;
};

// "AddButtonsDialog": the user's list ten rows at a time.
class AddButtonsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    AddButtonsDialog(std::vector<UserButtonImage>& list, QWidget* parent = nullptr);
    void accept() override;
    int page() const { return page_; }

private:
    void showPage(int page);
    void storeRows();
    std::vector<UserButtonImage>& list_;
    int page_ = 0;
    QRadioButton* kinds_[kRows][3];
    QLabel* names_[kRows];
    QLineEdit* widths_[kRows];
    QLineEdit* heights_[kRows];
    QPushButton* previous_;
    QPushButton* next_;
};

// The images folder shipped with the programs (editor folder + "Buttons/").
QString ButtonsFolderOf(const ButtonSetup& setup);

}  // namespace qm::cartlink
