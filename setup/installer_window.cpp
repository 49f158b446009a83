// The installer's window, its menus and their states.
#include "setup/installer_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/open_document.h"
#include "platform/trace.h"
#include "setup/installer.h"

namespace qm::setup {

namespace {

// Maps a status of 0 to 3 onto its phrase; any value outside 0..3 falls back to "not found", so an
// unexpected status never indexes past the four texts. Example: ("UltraEdit", 3) gives "UltraEdit:
// shopping cart tools installed.".
QString StatusLine(const char* editor, int32_t status) {
    static const char* const kTexts[] = {"not found", "found, but too old for the shopping cart tools",
                                         "found, shopping cart tools not installed",
                                         "shopping cart tools installed"};
    return QString("%1: %2.").arg(editor, kTexts[status >= 0 && status <= 3 ? status : 0]);
}

// Gives each action an object name, so that BuildMenus can later find the Exit item with findChild
// even though its pointer is not kept.
QAction* AddItem(QMenu* menu, const QString& text, const char* name) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

// ServicePage turns the page and its section into the service address, and the platform opener
// shows it.
void OpenPage(const char* page) { platform::OpenDocument(ServicePage(page)); }

}  // namespace

// The order matters: the menus must exist before UpdateState, which sets the stored actions, and
// RefreshEditingSoftware must run before it, because UpdateState dereferences
// Installer().programs. The command line waits 200 ms on a single-shot timer so that it runs from
// the event loop. By then main has connected commandLineDone to app.exit; a signal sent from the
// constructor would reach no receiver.
InstallerWindow::InstallerWindow(CommandLine line, QWidget* parent)
    : QMainWindow(parent), line_(std::move(line)) {
    setObjectName("installerWindow");
    setWindowTitle("Install Plugins and Extensions");
    resize(400, 200);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // The screen centre minus half of the 400 by 200 size centres the window, and the window
        // is then moved 25 pixels right and 25 down.
        move(area.center() - QPoint(200, 100) + QPoint(25, 25));
    }
    status_ = new QLabel(this);
    status_->setObjectName("status");
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    status_->setMargin(8);
    setCentralWidget(status_);
    BuildMenus();
    RefreshEditingSoftware();
    UpdateState();
    QTimer::singleShot(200, this, [this] { ProcessCommandLine(); });
}

void InstallerWindow::BuildMenus() {
    QMenu* install = menuBar()->addMenu("Install");
    install->setObjectName("installMenu");
    installUltraEdit_ = AddItem(install, "UltraEdit Shopping Cart Tools", "installUltraEdit");
    installDreamweaver_ = AddItem(install, "Dreamweaver Shopping Cart Extension", "installDreamweaver");
    install->addSeparator();
    AddItem(install, "Exit", "exit");
    QMenu* help = menuBar()->addMenu("Help");
    help->setObjectName("helpMenu");
    helpOnline_ = AddItem(help, "Online Help", "helpOnline");
    helpUltraEdit_ = AddItem(help, "UltraEdit Shopping Cart Tools", "helpUltraEdit");
    helpDreamweaver_ = AddItem(help, "Dreamweaver Shopping Cart Extension", "helpDreamweaver");
    help->addSeparator();
    QAction* about = AddItem(help, "About", "about");
    // The install items are checkable so that a check mark can show that the tools are already
    // installed.
    for (QAction* action : {installUltraEdit_, installDreamweaver_}) action->setCheckable(true);
    // UpdateState runs after each menu action, so the items and the text follow whatever status
    // the action leaves in the table.
    connect(installUltraEdit_, &QAction::triggered, this, [this] { MenuUltraEdit(); UpdateState(); });
    connect(installDreamweaver_, &QAction::triggered, this, [this] { MenuDreamweaver(); UpdateState(); });
    connect(findChild<QAction*>("exit"), &QAction::triggered, this, &QWidget::close);
    connect(helpOnline_, &QAction::triggered, this, [] { OpenPage("quillmarteditor/peInterface.html#instructions"); });
    connect(helpUltraEdit_, &QAction::triggered, this, [] { OpenPage("cart-ultraedit-moreinfo.html#instructions"); });
    connect(helpDreamweaver_, &QAction::triggered, this, [] { OpenPage("cart-dw-moreinfo.html#instructions"); });
    connect(about, &QAction::triggered, this, &InstallerWindow::ShowAbout);
}

// An install item is enabled from kEditorUsable upwards and checked only at kEditorInstalled.
// Online Help shows only when neither editor is usable, and each editor's own help is enabled only
// once its tools are installed.
void InstallerWindow::UpdateState() {
    const desktop::EditingPrograms& table = *Installer().programs;
    auto setInstallItem = [](QAction* action, int32_t status) {
        action->setEnabled(status >= desktop::kEditorUsable);
        action->setChecked(status == desktop::kEditorInstalled);
    };
    setInstallItem(installUltraEdit_, table.ultraEdit);
    setInstallItem(installDreamweaver_, table.dreamweaver);
    helpOnline_->setVisible(table.ultraEdit < desktop::kEditorUsable &&
                            table.dreamweaver < desktop::kEditorUsable);
    helpUltraEdit_->setEnabled(table.ultraEdit == desktop::kEditorInstalled);
    helpDreamweaver_->setEnabled(table.dreamweaver == desktop::kEditorInstalled);
    status_->setText(StatusLine("UltraEdit", table.ultraEdit) + "\n" +
                     StatusLine("Dreamweaver", table.dreamweaver));
}

// Trace is switched on before RunCommandLine, so the run itself is traced. With "/Trace" alone the
// method returns before emitting commandLineDone, so the program stays open with its window.
// exitCode_ is stored before the emit, so ExitCode() already answers the result inside any slot.
void InstallerWindow::ProcessCommandLine() {
    if (!line_.present) return;
    installer::TraceOutput("MainWndProc ID_COMMAND_LINE, Step 1 command line.");
    if (line_.trace) {
        installer::Trace().on = true;
        installer::TraceOutput("MainWndProc ID_COMMAND_LINE, Step 4 Trace turned on.");
    }
    if (line_.install.empty() && line_.uninstall.empty()) return;
    exitCode_ = RunCommandLine(line_);
    UpdateState();
    emit commandLineDone(exitCode_);
}

// The dialog lives on the stack and is shown modally; the layout, label and buttons are parented
// to it, so they are destroyed when the method returns.
void InstallerWindow::ShowAbout() {
    QDialog dialog(this);
    dialog.setObjectName("aboutDialog");
    dialog.setWindowTitle("About");
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel("<b>Install Plugins and Extensions</b><br>Quillmart Till Bench<br><br>"
                            "Puts the shopping cart tools into UltraEdit and the shopping cart "
                            "extension into Dreamweaver.", &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

}  // namespace qm::setup
