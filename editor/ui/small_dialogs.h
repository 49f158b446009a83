// The editor's small dialogs: the first choice of the cart service (ShoppingCartID), adding and
// deleting a hosted-cart identifier (AddShoppingCartID, DeleteMerchantID), the conversion
// question (Convertfrm) and the about box (frmAbout).
#pragma once

#include <QDialog>

#include "editor/core/notifier.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qm::editor {

class ShoppingCartIdDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShoppingCartIdDialog(Notifier& notifier, QWidget* parent = nullptr);

private:
    void OnOk();
    Notifier& notifier_;
    QRadioButton* choices_[4];
    QCheckBox* haveId_;
    QLineEdit* email_;
};

class AddShoppingCartIdDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddShoppingCartIdDialog(Notifier& notifier, QWidget* parent = nullptr);
    // The identifier stored, "" when none.
    QString AddedId() const { return added_; }

private:
    Notifier& notifier_;
    QLineEdit* email_;
    QLineEdit* scid_;
    QString added_;
};

class DeleteMerchantIdDialog : public QDialog {
    Q_OBJECT
public:
    DeleteMerchantIdDialog(Notifier& notifier, const QString& id, QWidget* parent = nullptr);

private:
    Notifier& notifier_;
    QString id_;
};

// The conversion question; closes itself five seconds after OK was pressed.
class ConvertDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConvertDialog(const QString& question, QWidget* parent = nullptr);
    // True when OK was chosen (convert), false for "No".
    bool Convert() const { return convert_; }
    QLabel* Countdown() const { return countdown_; }

private:
    bool convert_ = false;
    QLabel* countdown_;
};

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(Notifier& notifier, QWidget* parent = nullptr);
};

}  // namespace qm::editor
