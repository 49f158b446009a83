// A message window in the Qt event loop: a message posted from another process arrives as a
// signal, and activating the watched widget records it as the foreground window.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/message_window.h"
#include "quillmart/utility.h"
#include "support/temp_dir.h"

class MessageWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Set before any window is made; activation writes its record under run/foreground in this
    // folder.
    void initTestCase() { qputenv("QUILLMART_RUNTIME", QByteArray::fromStdString(dir_.File("run"))); }

    // A forked child posts the message and exits with 0 only when QmPostMessage returned 1.
    // spy.wait then runs the event loop for up to 5 seconds. The expected arguments are 0x0111,
    // which is WM_COMMAND, then 2003 and 1.
    void postedMessageArrivesInTheEventLoop() {
        qm::desktop::MessageWindow window;
        QVERIFY(window.id() != 0);
        QSignalSpy spy(&window, &qm::desktop::MessageWindow::messageReceived);
        pid_t child = fork();
        if (child == 0) _exit(QmPostMessage(window.id(), WM_COMMAND, 2003, 1) == 1 ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toUInt(), 0x0111u);
        QCOMPARE(spy.at(0).at(1).toInt(), 2003);
        QCOMPARE(spy.at(0).at(2).toInt(), 1);
    }

    void activationRecordsTheForegroundWindow() {
        qm::desktop::MessageWindow window;
        QWidget widget;
        widget.setObjectName("messageWindowHost");
        window.watchActivation(&widget);
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
        // Sending WindowActivate directly delivers it before the file is read, whatever the window
        // system did with activateWindow.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&widget, &activate);
        QString recorded = QString::fromStdString(qm::test::ReadWhole(dir_.File("run/foreground")));
        // The file holds the window id as decimal text.
        QCOMPARE(recorded.toUInt(), window.id());
        widget.grab().save(QString::fromStdString(std::string(QM_BUILD_DIR) + "/desktop-message-window.png"));
    }

private:
    qm::test::TempDir dir_;
};

QTEST_MAIN(MessageWindowTest)
#include "message_window_test.moc"
