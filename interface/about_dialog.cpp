// The "About" dialog: the program's name, its purpose and its version.
#include "interface/about_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm::cartlink {

// The dialog lives on the stack, and every widget is parented to it, so all of them are freed when
// this function returns. `exec()` blocks until the dialog is closed, and its result is ignored.
void ShowAboutDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("AboutDialog");
    dialog.setWindowTitle("About Quillmart Cart Link");
    auto* layout = new QVBoxLayout(&dialog);
    // `QM_VERSION` is joined to the neighbouring literals at compile time, so it has to expand to
    // a string literal.
    auto* text = new QLabel(
        "<b>Quillmart Cart Link</b><br>Version " QM_VERSION "<br><br>"
        "Connects web page editors without a plug-in to the Quillmart Till Bench,<br>"
        "and inserts ready-made buy and checkout buttons into pages.",
        &dialog);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // OK and Cancel get the object names "1" and "2", the same names the buttons dialog gives its
    // own OK and Cancel.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
}

}  // namespace qm::cartlink
