// The installer's window under the offscreen platform: menu states for each detected state, the
// menu commands, and every message and dialog, each saved as a PNG under the build folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "setup/installer.h"
#include "setup/installer_window.h"
#include "desktop/message_box_hook.h"
#include "setup_fixture.h"
#include "support/read_only_folder.h"

namespace qm::setup {
namespace {

using Texts = std::vector<std::string>;

// The widget's grab is saved as name.png under QM_PNG_DIR, creating the folder first. A failed
// save fails the test, but the ASSERT only returns from this helper.
void SavePng(QWidget* widget, const std::string& name) {
    QDir().mkpath(QM_PNG_DIR);
    ASSERT_TRUE(widget->grab().save(QString(QM_PNG_DIR) + "/" + QString::fromStdString(name) + ".png"));
}

// Answers the modal boxes and dialogs that appear, saving a PNG of each first.
class ModalWatcher {
public:
    // A 20 ms timer looks for the active modal widget. A modal box runs its own event loop and
    // blocks the code that opened it, and the timer keeps firing inside that loop.
    explicit ModalWatcher(std::string prefix) : prefix_(std::move(prefix)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    // Answers are used in order, one for each message box. Once they run out, Ok is pressed.
    void Queue(std::initializer_list<QMessageBox::StandardButton> answers) {
        answers_.insert(answers_.end(), answers);
    }
    const Texts& Seen() const { return seen_; }

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        // Each modal is handled once. last_ remembers it, so later ticks while it is closing do
        // nothing.
        if (!modal || modal == last_) return;
        last_ = modal;
        // PNGs are numbered by how many modals were seen before, so the third is "prefix-3".
        SavePng(modal, prefix_ + "-" + std::to_string(seen_.size() + 1));
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen_.push_back(box->text().toStdString());
            QMessageBox::StandardButton answer = answers_.empty() ? QMessageBox::Ok : answers_.front();
            if (!answers_.empty()) answers_.pop_front();
            // When the box lacks the queued button, such as No on an OK-only box or Ok on a Yes/No
            // box, its first button is clicked instead.
            QAbstractButton* button = box->button(answer);
            if (!button) button = box->buttons().front();
            // The click is posted with a zero timeout rather than made here, so it runs from the
            // box's own event loop after this slot has returned.
            QTimer::singleShot(0, button, &QAbstractButton::click);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // Dialogs have no message text, so they are recorded by object name and simply
            // accepted.
            seen_.push_back(dialog->objectName().toStdString());
            QTimer::singleShot(0, dialog, &QDialog::accept);
        }
    }

    std::string prefix_;
    QTimer timer_;
    QPointer<QWidget> last_;  // null once that box is gone, though the next may reuse its address
    std::deque<QMessageBox::StandardButton> answers_;
    Texts seen_;
};

// The destructor clears the message box hook, so a hook installed by one test cannot reach the
// boxes of the next.
class InstallerWindowTest : public ::testing::Test {
protected:
    test::SetupWorld world;
    ~InstallerWindowTest() override { QmSetMessageBoxHook(nullptr, nullptr); }

    // EXPECT is used rather than ASSERT so the helper can still return the pointer while recording
    // a missing action as a failure.
    QAction* Action(QWidget& window, const char* name) {
        QAction* action = window.findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // The window, its two menus opened, as PNGs.
    void SaveWindowAndMenus(InstallerWindow& window, const std::string& state) {
        window.show();
        QApplication::processEvents();
        SavePng(&window, "window-" + state);
        for (const char* name : {"installMenu", "helpMenu"}) {
            auto* menu = window.findChild<QMenu*>(name);
            // Each menu is popped up at the window's top-left corner. Events are processed so it
            // is drawn before the grab, and it is hidden before the next menu opens.
            menu->popup(window.mapToGlobal(QPoint(0, 0)));
            QApplication::processEvents();
            SavePng(menu, std::string(name) + "-" + state);
            menu->hide();
        }
    }
};

// The cases share one world and build on each other, so "both-installed" keeps what "both-usable"
// added and only adds the tools line and the object file. Online help is expected visible only
// while no editor is usable, and editor help enabled only once that editor is installed.
TEST_F(InstallerWindowTest, MenuItemsFollowTheDetectedState) {
    struct Case {
        const char* state;
        void (*prepare)(test::SetupWorld&);
        bool ueEnabled, ueChecked, dwEnabled, dwChecked, onlineVisible, ueHelp, dwHelp;
    };
    const Case cases[] = {
        {"nothing-found", [](test::SetupWorld&) {}, false, false, false, false, true, false, false},
        {"ultraedit-too-old", [](test::SetupWorld& w) {
             w.SetText(platform::RootKey::LocalMachine, regkeys::kSpellCheckKey, regkeys::kMainLexPath, "/opt/ue");
         }, false, false, false, false, true, false, false},
        {"both-usable", [](test::SetupWorld& w) {
             w.AddUltraEdit();
             w.AddDreamweaver("Program Files/Macromedia/Dreamweaver MX");
         }, true, false, true, false, false, false, false},
        {"both-installed", [](test::SetupWorld& w) {
             w.WriteIni("[Tools]\r\nTool Cmd0=\"\"/opt/bin/cartlink\" /AddModify /UltraEdit %f\"\r\n");
             std::string extension = w.AddDreamweaver("Program Files/Macromedia/Dreamweaver MX");
             std::filesystem::create_directories(extension);
             std::ofstream(extension + "Quillmart.js") << "x";
         }, true, true, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        c.prepare(world);
        // A new window is built for each case, with an empty command line so that it runs no flow.
        InstallerWindow window(CommandLine{});
        EXPECT_EQ(window.windowTitle(), "Install Plugins and Extensions");
        EXPECT_EQ(window.size(), QSize(400, 200));
        EXPECT_EQ(Action(window, "installUltraEdit")->isEnabled(), c.ueEnabled) << c.state;
        EXPECT_EQ(Action(window, "installUltraEdit")->isChecked(), c.ueChecked) << c.state;
        EXPECT_EQ(Action(window, "installDreamweaver")->isEnabled(), c.dwEnabled) << c.state;
        EXPECT_EQ(Action(window, "installDreamweaver")->isChecked(), c.dwChecked) << c.state;
        EXPECT_EQ(Action(window, "helpOnline")->isVisible(), c.onlineVisible) << c.state;
        EXPECT_EQ(Action(window, "helpUltraEdit")->isEnabled(), c.ueHelp) << c.state;
        EXPECT_EQ(Action(window, "helpDreamweaver")->isEnabled(), c.dwHelp) << c.state;
        SaveWindowAndMenus(window, c.state);
    }
}

// Triggering the install action installs the tools when they are absent and removes them when
// present, and the check mark follows the state.
TEST_F(InstallerWindowTest, MenuInstallsAndRemovesTheUltraEditTools) {
    world.AddUltraEdit();
    world.WriteIni(test::IniWithTools(8));
    InstallerWindow window(CommandLine{});
    desktop::InstallMessageBoxHook();
    window.show();
    QAction* install = Action(window, "installUltraEdit");
    install->trigger();
    EXPECT_TRUE(install->isChecked());
    EXPECT_TRUE(Action(window, "helpUltraEdit")->isEnabled());
    SaveWindowAndMenus(window, "after-menu-install");
    EXPECT_NE(world.Ini().find("Tool Menu8=\"Add Modify Shopping\""), std::string::npos);
    install->trigger();
    EXPECT_FALSE(install->isChecked());
    EXPECT_EQ(world.Ini().find("cartlink"), std::string::npos);
    // Opening a help page goes to the document opener.
    install->trigger();
    Action(window, "helpUltraEdit")->trigger();
    EXPECT_EQ(world.opened.Addresses(),
              Texts{"http://www.quillmart.com/cart-ultraedit-moreinfo.html#instructions"});
}

// Given a command line, the window runs it by itself once shown and emits commandLineDone with the
// result. The loop waits up to 100 × 20 ms = 2 s for it.
TEST_F(InstallerWindowTest, CommandLineEndsTheProgramWithItsResult) {
    world.AddUltraEdit();
    world.WriteIni("");
    InstallerWindow window(ParseCommandLine("\"/Install=UltraEdit /Trace\""));
    int code = -1;
    QObject::connect(&window, &InstallerWindow::commandLineDone, [&](int c) { code = c; });
    window.showMinimized();
    for (int i = 0; i < 100 && code < 0; ++i) QTest::qWait(20);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Action(window, "installUltraEdit")->isChecked());
    // The trace line shows that the /Trace switch inside the quoted line was honoured.
    EXPECT_NE(qm::test::ReadWhole(world.dir.File("trace-install.log"))
                  .find("MainWndProc ID_COMMAND_LINE, Step 4 Trace turned on.\r\n"),
              std::string::npos);
}

// The watcher answers every box and dialog the steps below open, and Seen must list them in the
// order the steps ran, 15 in all.
TEST_F(InstallerWindowTest, EveryMessageAndTheAboutDialog) {
    InstallerWindow window(CommandLine{});
    desktop::InstallMessageBoxHook();
    window.show();
    ModalWatcher watcher("message");
    // Messages reached through the flows.
    world.AddUltraEdit();
    // A file with IniWithTools(9) gives the ten-tool refusal, the first entry.
    world.WriteIni(test::IniWithTools(9));
    RunCommandLine(ParseCommandLine("/Install=UltraEdit"));
    // A tools line naming cartlink counts as installed, so the next install asks about
    // re-installing and the queued No ends it.
    world.WriteIni("[Tools]\r\nTool Cmd0=\"\"/opt/bin/cartlink\" /AddModify /UltraEdit %f\"\r\n");
    watcher.Queue({QMessageBox::No});
    RunCommandLine(ParseCommandLine("/Install=UltraEdit"));
    world.AddDreamweaver("Programmi/Macromedia/Dreamweaver MX");
    // The Italian question and then the no-language question for "Programme" are each answered No,
    // so no page or package is opened.
    watcher.Queue({QMessageBox::No});
    RunCommandLine(ParseCommandLine("/Install=Dreamweaver"));
    world.AddDreamweaver("Programme/Macromedia/Dreamweaver MX");
    watcher.Queue({QMessageBox::No});
    RunCommandLine(ParseCommandLine("/Install=Dreamweaver"));
    // Setting the table's state directly reaches both Dreamweaver menu messages: one for
    // installed, and two for usable with the path "/".
    Installer().programs->dreamweaver = desktop::kEditorInstalled;
    MenuDreamweaver();
    Installer().programs->dreamweaver = desktop::kEditorUsable;
    Installer().programs->szDreamweaverPath = "/";
    MenuDreamweaver();
    // Messages that need an open UltraEdit window or another program's state, shown directly.
    struct Direct { const char* text; uint32_t style; };
    const Direct direct[] = {
        {"UltraEdit is open. You must close it to install shopping cart tools.", MB_OKCANCEL | MB_ICONEXCLAMATION},
        {"UltraEdit is open. You must close it to uninstall shopping cart tools.", MB_OKCANCEL | MB_ICONEXCLAMATION},
        {"Cannot install Quillmart shopping cart tools into your current version of UltraEdit.  "
         "You need to upgrade UltraEdit first. (3)", MB_OK | MB_ICONEXCLAMATION},
        {"Re-install failed", MB_OK | MB_ICONEXCLAMATION},
        {"Failed to install Dreamweaver Extension", MB_OK | MB_ICONEXCLAMATION},
        {"Cannot determine operating system language. Visit web site for more information?.",
         MB_YESNO | MB_ICONQUESTION},
    };
    // These are shown directly through ShowMessageBox and reach the watcher through the installed
    // hook. OK/Cancel boxes get its default Ok, and the Yes/No box gets its first button.
    for (const Direct& box : direct) platform::ShowMessageBox(0, box.text, kCaption, box.style);
    // A settings file in a folder where nothing can be written.
    world.WriteIni("");
    {
        // The folder is read-only only inside this scope, so it is writable again after this flow
        // has shown its message.
        qm::test::ReadOnlyFolder readOnly(world.dir.File("windows"));
        RunCommandLine(ParseCommandLine("/Install=UltraEdit"));
    }
    // The About dialog is a QDialog, so it is recorded by its object name as the last entry.
    Action(window, "about")->trigger();
    Texts seen = watcher.Seen();
    // The system's own words for the refusal end the file message.
    const std::string fileMessage = "The UltraEdit settings file was not changed (cannot create a file beside " +
                                    world.IniPath() + ": ";
    ASSERT_EQ(seen.size(), 15u);
    // Entry 13 (0-based) ends in the system's error text, which can differ between systems. Only
    // its start is compared, and it is then replaced by that start so the full list can be
    // compared.
    EXPECT_EQ(seen[13].substr(0, fileMessage.size()), fileMessage);
    seen[13] = fileMessage;
    EXPECT_EQ(seen,
              (Texts{"Cannot install two shopping cart tools.  You can have a maximum of ten tools in UltraEdit",
                     "Quillmart shopping cart already installed into UltraEdit.  Re-install?",
                     "Shopping Cart Extension language is Italian.  Visit web site for more information?.",
                     "Do not have language information for primary folder Dreamweaver MX. Visit web site for more information?.",
                     "Run the Dreamweaver Extension Manager to uninstall the Shopping Cart Extension.",
                     "Cannot determine Dreamweaver path", "Did not install Extension.",
                     "UltraEdit is open. You must close it to install shopping cart tools.",
                     "UltraEdit is open. You must close it to uninstall shopping cart tools.",
                     "Cannot install Quillmart shopping cart tools into your current version of UltraEdit.  "
                     "You need to upgrade UltraEdit first. (3)",
                     "Re-install failed", "Failed to install Dreamweaver Extension",
                     "Cannot determine operating system language. Visit web site for more information?.",
                     fileMessage,
                     "aboutDialog"}));
}

}  // namespace
}  // namespace qm::setup

// The offscreen platform must be set before QApplication is constructed, because the platform is
// chosen then. Widgets then render without a display, and grab() still gives images.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
