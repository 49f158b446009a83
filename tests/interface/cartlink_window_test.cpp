// The cart link's windows offscreen: the main window and its menus, the command-line errors,
// the set-up and insertion dialogs driven as a user would, and a PNG of every window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "interface/buttons_dialogs.h"
#include "interface/cart_window.h"
#include "interface/page_file.h"
#include "interface/single_instance.h"
#include "platform/registry_store.h"

using namespace qm::cartlink;
namespace fs = std::filesystem;

namespace {

// Screenshots go under the build folder, so each run replaces the pictures of the previous one.
const fs::path kShots = fs::path(QM_BUILD_DIR) / "screenshots" / "cartlink";

void Shot(QWidget* widget, const std::string& name) {
    fs::create_directories(kShots);
    widget->grab().save(QString::fromStdString((kShots / (name + ".png")).string()));
}

// Runs `act` on the next modal window that opens (after a screenshot of it).
void OnModal(const std::string& shot, std::function<void(QWidget*)> act) {
    // Polls every 20 ms for a modal window. The call that opens a modal blocks in its own event
    // loop, so the timer must be started before that call. It stops and deletes itself at the
    // first modal it sees, so each OnModal answers exactly one window.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, shot, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        Shot(modal, shot);
        act(modal);
    });
    timer->start();
}

void Click(QWidget* dialog, const char* objectName) {
    // Dialog controls are found by object names such as "1" and "3001". A failed ASSERT here
    // returns only from this helper.
    auto* button = dialog->findChild<QAbstractButton*>(objectName);
    ASSERT_NE(button, nullptr) << objectName;
    button->click();
}

// Answers the next message box with `button`, keeping its text.
void AnswerBox(const std::string& shot, QMessageBox::StandardButton button, QString* text) {
    // The caller's QString must outlive the box, because the text is written through the pointer
    // when the box appears.
    OnModal(shot, [button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        if (text) *text = box->text();
        box->button(button)->click();
    });
}

class CartlinkWindow : public ::testing::Test {
protected:
    // The environment variables point runtime, registry, data, Windows folder, program files and
    // the opener at the temporary tree. ResetRegistry runs after they are set.
    void SetUp() override {
        root = fs::temp_directory_path() / ("cartlink-gui-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "site");
        fs::create_directories(root / "run");
        ::setenv("QUILLMART_RUNTIME", (root / "run").c_str(), 1);
        ::setenv("QUILLMART_REGISTRY", (root / "registry.db").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("QUILLMART_WINDIR", (root / "windows").c_str(), 1);
        ::setenv("QUILLMART_OPEN", "true", 1);
        ::setenv("QUILLMART_PROGRAM_FILES", (root / "programs").c_str(), 1);
        qm::platform::ResetRegistry();
        std::string error;
        // The window needs the first-instance role. A second instance would only hand over its
        // command line.
        ASSERT_EQ(instance.Open((root / "run").string(), error), SingleInstance::Role::First) << error;
        window = std::make_unique<CartWindow>(instance, (root / "bin").string() + "/",
                                              std::string(QM_SOURCE_DIR) + "/interface/");
        window->openLibrary(QM_STAGE_LIB);
        // The first tick binds the library; a library without the session functions says so.
        QString loadMessage;
        // The message box for a missing library is answered only if the library is not ready yet.
        // Its text ends the wait below early.
        if (!window->libraryReady()) AnswerBox("library-missing", QMessageBox::Ok, &loadMessage);
        // Waits up to 30 × 20 ms while the library is not ready and no load message has been
        // caught, then 250 ms more for the window to settle.
        for (int i = 0; i < 30 && (window->libraryReady() ? false : loadMessage.isEmpty()); ++i) QTest::qWait(20);
        QTest::qWait(250);
        page = (root / "site" / "page.html").string();
    }
    void TearDown() override {
        // The window is destroyed before the registry is reset and the tree removed, so it cannot
        // use either after they are gone.
        window.reset();
        qm::platform::ResetRegistry();
        fs::remove_all(root);
    }
    // Hands a command line to the window as a second start would.
    void Run(const std::string& commandLine) {
        // The command line is stored first, because processing reads it back from the instance.
        instance.StoreCommandLine(commandLine);
        window->runCommand(kCmdProcessCommandLine);
    }
    void WritePage(const std::string& text) { std::ofstream(page, std::ios::binary) << text; }

    fs::path root;
    SingleInstance instance;
    std::unique_ptr<CartWindow> window;
    std::string page;
};

}  // namespace

TEST_F(CartlinkWindow, MainWindowMenusAndAbout) {
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), "Quillmart Cart Link");
    EXPECT_EQ(window->size(), QSize(400, 200));
    Shot(window.get(), "main-window");
    EXPECT_FALSE(window->action(kCmdCancel)->isEnabled());
    EXPECT_EQ(window->action(kCmdPlugins), nullptr);  // no installer beside the program
    EXPECT_EQ(window->action(kCmdUltraEditHelp), nullptr);
    // The first menu in the bar is the functions menu. Opening it as a popup lets it be
    // photographed.
    QMenu* functions = window->menuBar()->findChildren<QMenu*>().first();
    functions->popup(window->mapToGlobal(QPoint(0, 20)));
    QApplication::processEvents();
    Shot(functions, "functions-menu");
    functions->hide();
    // The About box is modal, so its answer is queued before the command that opens it.
    OnModal("about", [](QWidget* modal) { Click(modal, "1"); });
    window->runCommand(kCmdAbout);
}

TEST_F(CartlinkWindow, UltraEditErrorsNameTheProblem) {
    struct Case {
        std::string page;  // "" = no file written
        std::string line;
        QString message;
    } cases[] = {
        {"", "/AddModify /UltraEdit /Line=1 /Column=1", "Document does not have a filename."},
        {"\x01", "/AddModify /UltraEdit " + page + " /Line=0 /Column=1",
         "Cursor position cannot be determined. Likely latest version of UltraEdit is not being used."},
    };
    for (const Case& c : cases) {
        if (!c.page.empty()) WritePage(c.page);
        QString text;
        AnswerBox("ultraedit-error", QMessageBox::Ok, &text);
        Run(c.line);
        EXPECT_EQ(text, c.message) << c.line;
    }
    // The file exists but holds 0 bytes, which gives its own message.
    WritePage("");  // a page of 0 bytes
    QString text;
    AnswerBox("ultraedit-empty-page", QMessageBox::Ok, &text);
    Run("/AddModify /UltraEdit " + page + " /Line=1 /Column=1");
    EXPECT_EQ(text, QString::fromStdString("No data in file " + page + "."));
}

TEST_F(CartlinkWindow, SetUpThenInsertTheBuyButtonAtTheCursor) {
    const std::string original = "<html>\r\n<body>Shop</body>\r\n</html>\r\n";
    WritePage(original);
    fs::create_directories(root / "site" / "graphics");
    // Picks the second buy image. The path field reads /graphics/ for the site's graphics folder,
    // and the size field stays disabled because sizes apply only to Flash.
    OnModal("setup-buttons-dialog", [](QWidget* modal) {
        auto* buy = modal->findChild<QListWidget*>("3001");
        ASSERT_NE(buy, nullptr);
        ASSERT_GE(buy->count(), 3);
        buy->setCurrentRow(1);
        EXPECT_EQ(modal->findChild<QLineEdit*>("3105")->text(), "/graphics/");
        EXPECT_FALSE(modal->findChild<QLineEdit*>("3101")->isEnabled());  // sizes only for Flash
        Click(modal, "1");
    });
    Run("/Setup /UltraEdit " + page + " /Line=1 /Column=1");
    std::string chosen = (root / "site" / "graphics" / "qm-buy-green.gif").string();
    // Set-up copies the chosen image into the site's graphics folder.
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_EQ(*ReadWholeFile(page), original);  // set-up leaves the page alone

    OnModal("buttons-dialog", [](QWidget* modal) { Click(modal, "3001"); });
    Run("/InsertButtons /UltraEdit " + page + " /Line=2 /Column=7");
    EXPECT_EQ(*ReadWholeFile(page),
              "<html>\r\n<body>\r\n<img src=\"graphics/qm-buy-green.gif\" width=110 height=36 border=\"0\">\r\n"
              "Shop</body>\r\n</html>\r\n");
}

TEST_F(CartlinkWindow, InsertIntoAReadOnlyPageIsRefusedAndTheChangedPageIsAskedAbout) {
    WritePage("<p>x</p>");
    // The first set-up is accepted as offered, so that insertion can follow.
    OnModal("setup-again", [](QWidget* modal) { Click(modal, "1"); });
    Run("/Setup /UltraEdit " + page + " /Line=1 /Column=1");
    ::chmod(page.c_str(), 0444);
    OnModal("buttons-dialog-read-only", [](QWidget* modal) { Click(modal, "3002"); });
    QString text;
    // The AnswerBox is queued through the event loop, so its polling starts only once the
    // insertion's own dialog is running.
    QTimer::singleShot(0, [&] { AnswerBox("cannot-write", QMessageBox::Ok, &text); });
    Run("/InsertButton /UltraEdit " + page + " /Line=1 /Column=4");
    EXPECT_EQ(text, QString::fromStdString("Cannot write " + page + "."));
    // After the refusal, the page keeps its bytes.
    EXPECT_EQ(*ReadWholeFile(page), "<p>x</p>");
}

TEST_F(CartlinkWindow, ClearCartsAsTheReturnedNameDeletesTheMerchantSettings) {
    using qm::platform::RootKey;
    // The parent key and a Demo merchant key beneath it are created with one value.
    const char* key = "SOFTWARE\\Quillmart\\FrontPageAddin";
    const std::string demo = std::string(key) + "\\Quillmart\\Demo";
    ASSERT_EQ(qm::platform::CreateKey(RootKey::LocalMachine, demo), qm::platform::RegResult::Success);
    qm::platform::SetString(RootKey::LocalMachine, demo, "MerchantName", "M");
    struct Case {
        const char* name;
        bool kept;
    } cases[] = {{"shop.htm", true}, {"clearCARTS.htm", false}};
    for (const Case& c : cases) {
        std::string chosen = (root / "site" / c.name).string();
        std::ofstream(chosen) << "<p>x</p>";
        OnModal(std::string("return-filename-") + c.name, [chosen](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Find or enter HTML Filename");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");  // the name the user types
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(chosen));
            EXPECT_EQ(dialog->selectedFiles(), QStringList{QString::fromStdString(chosen)});
            // The cast reaches the public QDialog::done. The virtual call still lands in the file
            // dialog's own done, which accepts the typed name.
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        window->runCommand(kCmdReturnFilename);
        EXPECT_EQ(qm::platform::KeyExists(RootKey::LocalMachine, key), c.kept) << c.name;
        EXPECT_EQ(qm::platform::KeyExists(RootKey::LocalMachine, demo), c.kept);
    }
}

TEST_F(CartlinkWindow, UninstallUltraEditEmptiesOnlyTheCartlinkTools) {
    fs::create_directories(root / "windows");
    const std::string ini = (root / "windows" / "UEDIT32.INI").string();
    std::ofstream(ini, std::ios::binary)
        << "[Settings]\r\nVersion=10.20\r\n[Tools]\r\nTool Cmd0=grep %f\r\nTool Menu0=Grep\r\n"
           "Tool Cmd1=\"/opt/qm/bin/cartlink\" /AddModify /UltraEdit %f\r\nTool Menu1=Add Modify Shopping\r\n";
    // Install runs first, so the window finds the editor's tools again before removing them.
    Run("/Install=UltraEdit");  // looks at the editing software again: the tools are there
    Run("/Uninstall=UltraEdit");
    // Only entry 1, the one that runs cartlink, is emptied and given Bitmap Path1 and Save Active
    // File1 lines. The grep tool is kept byte for byte.
    EXPECT_EQ(*ReadWholeFile(ini),
              "[Settings]\r\nVersion=10.20\r\n[Tools]\r\nTool Cmd0=grep %f\r\nTool Menu0=Grep\r\n"
              "Tool Cmd1=\"\"\r\nTool Menu1=\"\"\r\nBitmap Path1=\"\"\r\nSave Active File1=0\r\n");
}

TEST_F(CartlinkWindow, EweSessionWritesThePageAndItsCompanion) {
    fs::create_directories(root / "programs" / "Till Bench");
    // The test editor is linked into the fake program files folder, and QM_TEST_EDITOR tells it
    // which button text to hand back.
    fs::create_symlink(QM_TEST_EDITOR, root / "programs" / "Till Bench" / "qmeditor");
    const std::string button = "<A HREF=\"shopping.pl?&ReviewCheckoutTarget=main&x=1\">Checkout</A>";
    ::setenv("QM_TEST_EDITOR", ("button:" + button).c_str(), 1);
    page = (root / "site" / "shop page.html").string();
    WritePage("<p><IMG SRC=\"basket.gif\"></p>");
    // The page name holds a space, so it is quoted on the command line.
    Run("/Checkout /EWE \"" + page + "\" /Offset=5");
    const std::string companion = (root / "site" / "shop page.psc").string();
    // Waits up to 250 × 20 ms, that is 5 s, for the session to write the companion file.
    for (int i = 0; i < 250 && !fs::exists(companion); ++i) QTest::qWait(20);
    ::unsetenv("QM_TEST_EDITOR");
    EXPECT_NE(ReadWholeFile(page)->find("shopping.pl?&ReviewCheckoutTarget=main"), std::string::npos)
        << "the session's result is the page file's new content";
    ASSERT_TRUE(fs::exists(companion)) << "the companion goes beside the page, its extension replaced";
    // The companion holds one comment with the target from the button's ReviewCheckoutTarget,
    // followed by a NUL byte.
    EXPECT_EQ(*ReadWholeFile(companion), std::string("<!-- checkouttarget=main -->\r\n") + '\0');
}

TEST(CartlinkDialogs, AddButtonsPagingByTens) {
    // Ten rows fit on a page. With 9 images Next stays off. With exactly 10 it turns on, even
    // though the second page is empty.
    for (size_t count : {9u, 10u, 23u}) {
        std::vector<UserButtonImage> list(count);
        for (size_t i = 0; i < count; ++i) list[i].name = "image" + std::to_string(i) + ".gif";
        AddButtonsDialog dialog(list);
        auto* next = dialog.findChild<QAbstractButton*>("3302");
        auto* previous = dialog.findChild<QAbstractButton*>("3301");
        EXPECT_EQ(next->isEnabled(), count >= 10) << count;
        EXPECT_FALSE(previous->isEnabled());
        if (count == 23) Shot(&dialog, "add-buttons-dialog");
        // Buttons 4101 and the field 4300 belong to row 0. accept() copies the chosen kind and
        // width back into list[0].
        dialog.findChild<QAbstractButton*>("4101")->click();  // row 0: buy
        dialog.findChild<QLineEdit*>("4300")->setText("77");
        if (count == 10) {
            next->click();
            EXPECT_EQ(dialog.page(), 1);
            EXPECT_FALSE(dialog.findChild<QAbstractButton*>("4100")->isEnabled());  // an empty page
            EXPECT_FALSE(next->isEnabled());
            EXPECT_TRUE(previous->isEnabled());
            Shot(&dialog, "add-buttons-dialog-empty-page");
        }
        dialog.accept();
        EXPECT_EQ(list[0].type, 'B');
        EXPECT_EQ(list[0].width, "77");
    }
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
