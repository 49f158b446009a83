// The library's hooks answered with Qt, offscreen: the message box (caption, icon, buttons and
// answers), the dialog host (items, timers, posted commands, the end) and the document opener.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "desktop/dialog_hook.h"
#include "desktop/message_box_hook.h"
#include "desktop/open_document_hook.h"
#include "quillmart/utility.h"
#include "support/temp_dir.h"

namespace {

// What the hooks handed to the library's setters.
QmMessageBoxHook gBox = nullptr;
// Filled by the Take functions when initTestCase installs the hooks. The tests then call the hooks
// directly.
const QmDialogHost* gHost = nullptr;
QmOpenDocumentHook gOpen = nullptr;

// The second argument of each setter is ignored.
void TakeBox(QmMessageBoxHook hook, void*) { gBox = hook; }
void TakeHost(const QmDialogHost* host, void*) { gHost = host; }
void TakeOpen(QmOpenDocumentHook hook, void*) { gOpen = hook; }

// What the dialog procedure below saw.
struct ProcLog {
    // Counts only ticks of timer 7. Checked after run returns, to show the timer was killed after
    // the second tick.
    int timerTicks = 0;
    int commands = 0;
    QString status;
} gLog;

// A procedure like the library's upload dialog: it writes a status, starts a timer, and ends
// the dialog with 42 when its posted command arrives after two ticks.
int32_t UploadProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    // setItemText is checked later by finding the QLabel "Status1" in the top-level widget named
    // "FtpPut". The tick count increments only for WM_TIMER with id 7, because && stops the
    // evaluation otherwise.
    if (message == WM_INITDIALOG) {
        gHost->setItemText(nullptr, dialog, IDC_FTPPUT_STATUS1, "Connecting...");
        gHost->setTimer(nullptr, dialog, 7, 10);
    } else if (message == WM_TIMER && wParam == 7 && ++gLog.timerTicks == 2) {
        gHost->killTimer(nullptr, dialog, 7);
        gHost->postCommand(nullptr, dialog, 1234);
    } else if (message == WM_COMMAND && wParam == 1234) {
        ++gLog.commands;
        QLabel* label = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FtpPut") label = w->findChild<QLabel*>("Status1");
        gLog.status = label ? label->text() : QString();
        // run returns the value given here, so the test sees 42.
        gHost->endDialog(nullptr, dialog, 42);
    } else if (message == WM_COMMAND && wParam == IDCANCEL) {
        gHost->endDialog(nullptr, dialog, IDCANCEL);
    }
    // The return value is not checked by any of these tests.
    return 0;
}

}  // namespace

class HooksTest : public QObject {
    Q_OBJECT
private slots:
    // Each install function must hand its hook to the Take function, or every later test would
    // call null.
    void initTestCase() {
        qm::desktop::InstallMessageBoxHookWith(&TakeBox);
        qm::desktop::InstallDialogHookWith(&TakeHost);
        qm::desktop::InstallOpenDocumentHookWith(&TakeOpen);
        QVERIFY(gBox && gHost && gOpen);
    }

    // Each MB_ style: caption, icon and buttons of the box, and the answer of a clicked button.
    void messageBoxShowsTheStyle_data() {
        QTest::addColumn<uint>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("answer");
        // Each row pairs an MB_ style with the Qt icon and buttons expected, the button to click
        // and the Win32 ID to expect back: OK 1, Cancel 2, Retry 4, Yes 6, No 7.
        QTest::newRow("ok exclamation") << 0x30u << int(QMessageBox::Warning)
                                        << int(QMessageBox::Ok) << int(QMessageBox::Ok) << 1;
        QTest::newRow("yes/no question")
            << 0x24u << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No)
            << int(QMessageBox::No) << 7;
        QTest::newRow("ok/cancel information")
            << 0x41u << int(QMessageBox::Information) << int(QMessageBox::Ok | QMessageBox::Cancel)
            << int(QMessageBox::Cancel) << 2;
        QTest::newRow("yes/no/cancel stop")
            << 0x13u << int(QMessageBox::Critical)
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            << int(QMessageBox::Yes) << 6;
        QTest::newRow("retry/cancel") << 0x05u << int(QMessageBox::NoIcon)
                                      << int(QMessageBox::Retry | QMessageBox::Cancel)
                                      << int(QMessageBox::Retry) << 4;
    }
    void messageBoxShowsTheStyle() {
        QFETCH(uint, style);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, click);
        QFETCH(int, answer);
        QString title, text;
        // -1 makes the comparisons fail if the timer never found a message box.
        int shownIcon = -1, shownButtons = -1;
        // gBox blocks in its own modal loop, so the box is inspected and clicked from a timer. The
        // screenshot file is named by the style in hex.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            shownButtons = int(box->standardButtons());
            box->grab().save(QString(QM_BUILD_DIR "/desktop-png/box-%1.png").arg(style, 0, 16));
            box->button(QMessageBox::StandardButton(click))->click();
        });
        // The caption in UTF-8, the text in Latin-1 (not valid UTF-8): both readable.
        int got = gBox(nullptr, 0, "Pr\xE9is \xE0 jour", "Quillmart \xC3\xA9" "diteur", style);
        QCOMPARE(title, QString::fromUtf8("Quillmart \xC3\xA9" "diteur"));
        QCOMPARE(text, QString::fromLatin1("Pr\xE9is \xE0 jour"));
        QCOMPARE(shownIcon, icon);
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(got, answer);
    }

    void messageBoxClosedWithoutAButtonAnswersItsEscape() {
        QTimer::singleShot(50, [] {
            if (auto* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
        });
        // Escape on a Yes/No box answers 7, the same as No.
        QCOMPARE(gBox(nullptr, 0, "Really?", "Quillmart", 0x24), 7);  // Yes/No: No
    }

    // The upload dialog: its caption and status item, timers, a posted command and the end.
    void dialogHostRunsTheProcedure() {
        gLog = {};
        QString title;
        // A zero-delay timer fires once run's modal loop is spinning, to catch the title and a
        // screenshot.
        QTimer::singleShot(0, [&] {
            if (auto* w = QApplication::activeModalWidget()) {
                title = w->windowTitle();
                w->grab().save(QM_BUILD_DIR "/desktop-png/ftpput.png");
            }
        });
        QElapsedTimer clock;
        clock.start();
        int32_t result = gHost->run(nullptr, 0, "FtpPut", &UploadProc, 0);
        QCOMPARE(result, 42);
        QCOMPARE(gLog.timerTicks, 2);  // killed after the second tick
        QCOMPARE(gLog.commands, 1);
        QCOMPARE(gLog.status, QString("Connecting..."));
        QCOMPARE(title, QString("Upload Informaiton For Technical Support"));
        // Two 10 ms ticks should end the dialog long before 5 seconds.
        QVERIFY(clock.elapsed() < 5000);
    }

    // A click on the child button named "Cancel" reaches the procedure as WM_COMMAND with
    // IDCANCEL. run returns whatever value the procedure passes to endDialog, here 99.
    void dialogHostCancelButtonReachesTheProcedure() {
        QTimer::singleShot(50, [] {
            auto* w = QApplication::activeModalWidget();
            if (auto* cancel = w ? w->findChild<QPushButton*>("Cancel") : nullptr) cancel->click();
        });
        QCOMPARE(gHost->run(nullptr, 0, "FtpPut", [](HWND d, uint32_t m, uintptr_t w, intptr_t) {
            if (m == WM_COMMAND && w == IDCANCEL) gHost->endDialog(nullptr, d, 99);
            return int32_t(0);
        }, 0), 99);
        // Calls for a dialog that is gone do nothing.
        gHost->setItemText(nullptr, 0x1, IDC_FTPPUT_STATUS1, "late");
        gHost->setTimer(nullptr, 0x1, 1, 10);
        gHost->postCommand(nullptr, 0x1, 1);
        gHost->endDialog(nullptr, 0x1, 0);
    }

    // The opener named by QUILLMART_OPEN gets the address; a missing page or nothing fails.
    void openDocumentHook() {
        qm::test::TempDir dir;
        std::string seen = dir.File("seen.txt");
        // The opener writes its first argument to a temporary file and then renames it, so the
        // polled file never appears half written.
        std::string opener = dir.Write("opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > " + seen + ".tmp && mv " +
                                                        seen + ".tmp " + seen + "\n");
        QFile::setPermissions(QString::fromStdString(opener), QFile::ReadOwner | QFile::ExeOwner);
        qputenv("QUILLMART_OPEN", QByteArray::fromStdString(opener));
        // The opener may still be running when the hook returns 33, so the file is polled for up
        // to 5 seconds.
        QCOMPARE(gOpen(nullptr, "http://www.quillmart.com/help.html"), 33);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromStdString(seen)), 5000);
        QFile file(QString::fromStdString(seen));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("http://www.quillmart.com/help.html"));
        QCOMPARE(gOpen(nullptr, ""), 2);
        QCOMPARE(gOpen(nullptr, nullptr), 2);
        qunsetenv("QUILLMART_OPEN");
        // With QUILLMART_OPEN unset, a page that does not exist answers 2.
        QCOMPARE(gOpen(nullptr, dir.File("no-such-page.html").c_str()), 2);
    }
};

// Widgets need a QApplication. The screenshot folder is created before any test saves to it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir().mkpath(QM_BUILD_DIR "/desktop-png");
    HooksTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hooks_test.moc"
