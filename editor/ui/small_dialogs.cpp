// The editor's small dialogs.
#include "editor/ui/small_dialogs.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/core/cart_settings.h"
#include "editor/core/checkout.h"
#include "editor/core/identifiers.h"
#include "editor/core/program_info.h"
#include "editor/ui/form_helpers.h"

namespace qm::editor {

namespace {

// Surrounding whitespace is trimmed before an entry reaches the identifier procedures, so " a@b "
// and "a@b" are treated alike.
std::string Text(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

}  // namespace

ShoppingCartIdDialog::ShoppingCartIdDialog(Notifier& notifier, QWidget* parent)
    : QDialog(parent), notifier_(notifier) {
    setObjectName("ShoppingCartID");
    setWindowTitle("Shopping Cart ID");
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel("Shopping Cart:"));
    // The object names and the captions differ only for the third service. Index i here matches
    // index i of the services array in OnOk.
    const char* names[] = {"Quillmart", "PayPal", "TwoCheckOut", "NOCHEX"};
    const char* captions[] = {"Quillmart", "PayPal", "2Checkout", "NOCHEX"};
    for (int i = 0; i < 4; ++i) {
        choices_[i] = NamedRadio(names[i], captions[i]);
        choice->addWidget(choices_[i]);
    }
    choice->addWidget(new QLabel("(Please select one)"));
    choice->addStretch();
    layout->addLayout(choice);
    // The checkbox state is passed to ChooseCartService, which uses it to tell an owner of an
    // existing ID from a new user.
    haveId_ = NamedCheck("CheckBox1", "If you already have a shopping cart ID, please check.");
    layout->addWidget(haveId_);
    auto* grid = new QGridLayout;
    email_ = NamedEdit("Email");
    AddRow(grid, "Email:", email_);
    layout->addLayout(grid);
    layout->addWidget(Note("A Shopping Cart ID is used by Quillmart to protect your shopping data "
                           "from all other users' shopping data. Please enter your email, so "
                           "Quillmart can go online and assign to you a Shopping Cart ID."));
    layout->addWidget(Note("You must be online to get a shopping cart ID"));
    auto* buttons = new QHBoxLayout;
    auto* help = NamedButton("Help", "Help");
    auto* cancel = NamedButton("Cancel", "Cancel");
    auto* ok = NamedButton("OK", "OK");
    ok->setDefault(true);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &ShoppingCartIdDialog::OnOk);
    connect(help, &QPushButton::clicked, this,
            [] { OpenWebPage(ServiceHelpAddress("shoppingcartid")); });
}

void ShoppingCartIdDialog::OnOk() {
    const char* services[] = {kQuillmart, kPayPal, k2Checkout, kNochex};
    std::string service;
    // If no service is checked, service stays empty and ChooseCartService receives it as is. The
    // dialog closes only when that call succeeds and stays open otherwise.
    for (int i = 0; i < 4; ++i)
        if (choices_[i]->isChecked()) service = services[i];
    if (ChooseCartService(notifier_, service, Text(email_), haveId_->isChecked())) accept();
}

AddShoppingCartIdDialog::AddShoppingCartIdDialog(Notifier& notifier, QWidget* parent)
    : QDialog(parent), notifier_(notifier) {
    setObjectName("AddShoppingCartID");
    setWindowTitle("Add Shopping Cart ID");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    email_ = NamedEdit("SCIDEmail");
    scid_ = NamedEdit("SCID");
    // Each button acts only on the field in the row above it: adding reads scid_, getting a new ID
    // reads email_.
    AddRow(grid, "shopping cart ID:", scid_);
    auto* add = NamedButton("AddSCID", "Install additional shopping cart ID you already have");
    grid->addWidget(add, grid->rowCount(), 1);
    AddRow(grid, "Email:", email_);
    auto* getNew = NamedButton("GetNewID", "Get a NEW shopping cart ID and save");
    grid->addWidget(getNew, grid->rowCount(), 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* cancel = NamedButton("Cancel", "Cancel");
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] {
        // added_ keeps the resulting identifier for the caller. An empty result means the step
        // failed, and the dialog stays open for another try.
        added_ = QString::fromStdString(AddExistingIdentifier(notifier_, Text(scid_)));
        if (!added_.isEmpty()) accept();
    });
    connect(getNew, &QPushButton::clicked, this, [this] {
        added_ = QString::fromStdString(GetNewIdentifier(notifier_, Text(email_)));
        if (!added_.isEmpty()) accept();
    });
}

DeleteMerchantIdDialog::DeleteMerchantIdDialog(Notifier& notifier, const QString& id,
                                               QWidget* parent)
    : QDialog(parent), notifier_(notifier), id_(id) {
    setObjectName("DeleteMerchantID");
    setWindowTitle("Delete Shopping Cart ID");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Do you want to delete a Shopping Cart ID?"));
    layout->addWidget(Named(new QLabel(id), "MerchantID"));
    auto* buttons = new QHBoxLayout;
    auto* ok = NamedButton("OK", "OK");
    auto* cancel = NamedButton("Cancel", "Cancel");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The ID shown is the one deleted. The dialog closes only when the deletion succeeds.
        if (DeleteIdentifier(notifier_, id_.toStdString())) accept();
    });
}

ConvertDialog::ConvertDialog(const QString& question, QWidget* parent) : QDialog(parent) {
    setObjectName("Convertfrm");
    setWindowTitle("Convert");
    auto* layout = new QVBoxLayout(this);
    // An empty question falls back to the default conversion wording.
    layout->addWidget(Named(Note(question.isEmpty()
                                     ? "Do you want to convert your html file to Quillmart new "
                                       "button code version 2.0?"
                                     : question),
                            "Question"));
    // The label states the five-second close that the caller schedules after OK. The label itself
    // is not updated here.
    countdown_ = Note("After you click OK, window will close in 5 Seconds");
    // A minimum width of about sixty average characters keeps the wrapping notes from being
    // squeezed into a narrow column.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    layout->addWidget(countdown_);
    auto* buttons = new QHBoxLayout;
    auto* more = NamedButton("MoreInfo", "More Info");
    auto* ok = NamedButton("OK", "OK");
    // The "No" button carries the object name Cancel and rejects. Closing the window also leaves
    // convert_ false.
    auto* no = NamedButton("Cancel", "No");
    ok->setDefault(true);
    buttons->addWidget(more);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(more, &QPushButton::clicked, this, [] { OpenWebPage(ServiceHelpAddress("convert")); });
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        // convert_ is set before accept, so handlers of finished already read true from Convert().
        convert_ = true;
        accept();
    });
}

AboutDialog::AboutDialog(Notifier& notifier, QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("About QmEditor");
    auto* layout = new QVBoxLayout(this);
    auto* title = Named(new QLabel("Quillmart Shopping Cart Editor"), "lblTitle");
    QFont big = title->font();
    // The title is scaled to 1.4 times the default size and made bold, so a 10-point font becomes
    // 14 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(Named(new QLabel("Version " + QString::fromStdString(VersionText())),
                            "lblVersion"));
    // The date comes from the program file's modification time. If the file cannot be read,
    // QDateTime is invalid and formats to an empty string.
    QFileInfo program(QString::fromStdString(ProgramFile()));
    layout->addWidget(Named(new QLabel("Last Modified: " +
                                       program.lastModified().toString("yyyy-MM-dd")),
                            "lblModified"));
    layout->addWidget(Named(Note("Makes and edits the shopping cart buy and checkout buttons of "
                                 "your web pages for the Quillmart hosted cart, PayPal, "
                                 "2Checkout and NOCHEX."),
                            "lblDescription"));
    auto* mail = Named(new QLabel("<a href=\"mailto\">click here to email us</a>"), "lblEmail");
    auto* site = Named(new QLabel("<a href=\"site\">click here to visit our site</a>"), "lblSite");
    // The handlers ignore the link targets in the labels and open the addresses from program info.
    connect(mail, &QLabel::linkActivated, this, [] { OpenWebPage(SupportMailAddress()); });
    connect(site, &QLabel::linkActivated, this, [] { OpenWebPage(ServiceHelpAddress("")); });
    layout->addWidget(mail);
    layout->addWidget(site);
    auto* buttons = new QHBoxLayout;
    auto* info = NamedButton("cmdSysInfo", "&System Info...");
    auto* ok = NamedButton("cmdOK", "OK");
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(info);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The notifier is captured by reference, so it must outlive the dialog. An empty program path
    // or a failed start shows the unavailable message instead.
    connect(info, &QPushButton::clicked, this, [&notifier] {
        std::string program = SystemInfoProgram();
        if (program.empty() || !QProcess::startDetached(QString::fromStdString(program), {}))
            notifier.Show("System Information Is Unavailable At This Time", "frmAbout",
                          kBoxOk);
    });
}

}  // namespace qm::editor
