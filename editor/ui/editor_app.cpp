// The editor program's course.
#include "editor/ui/editor_app.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "editor/core/page_repair.h"
#include "editor/core/program_info.h"
#include "editor/core/startup.h"
#include "editor/ui/add_modify_window.h"
#include "editor/ui/checkout_dialog.h"
#include "editor/ui/small_dialogs.h"
#include "quillmart/utility.h"

namespace qm::editor {

namespace {
// Posted by a second start to the running editor: bring the window to the front.
constexpr uint32_t kActivateMessage = 0x0006;  // WM_ACTIVATE
constexpr int kConvertCloseMs = 5000;
}  // namespace

EditorApp::EditorApp(EditorSession& session) : session_(session) {}

EditorApp::~EditorApp() {
    if (messageWindow_) QmDestroyMessageWindow(messageWindow_);
}

bool EditorApp::Start() {
    ValidateStoredSettings();
    if (!lock_.Acquire()) {
        ActivateRunningInstance();
        return false;
    }
    OpenMessageWindow();
    StartOutcome outcome = StartSession(state_, session_, notifier_, settings_);
    switch (outcome.view) {
        case StartView::Checkout: RunCheckout(); return true;
        case StartView::Convert: AskConversion(QString::fromStdString(outcome.question)); return true;
        case StartView::CleanUp: AskCleanUp(); return true;
        case StartView::SettingsOnly:
        case StartView::AddModify: ShowWindow(); return true;
    }
    return true;
}

void EditorApp::ActivateRunningInstance() {
    QApplication::setApplicationDisplayName(QString::fromStdString(WindowCaption()) +
                                            " ... duplicate instance.");
    if (uint32_t running = lock_.RunningWindow()) {
        QmSetForegroundWindow(running);
        QmPostMessage(running, kActivateMessage, 0, 0);
    }
}

void EditorApp::OpenMessageWindow() {
    messageWindow_ = QmCreateMessageWindow();
    if (!messageWindow_) return;
    lock_.Publish(messageWindow_);
    int fd = QmMessageWindowFd(messageWindow_);
    if (fd < 0) return;
    messages_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(messages_, &QSocketNotifier::activated, this, &EditorApp::OnMessage);
}

void EditorApp::OnMessage() {
    uint32_t message = 0;
    while (QmWaitMessage(messageWindow_, 0, &message, nullptr, nullptr) == 1) {
        if (message == WM_QUIT) {
            // The host cancelled the session: it is closed already on its side.
            sessionClosed_ = true;
            QApplication::quit();
            return;
        }
        if (message == kActivateMessage && window_) {
            window_->showNormal();
            window_->raise();
            window_->activateWindow();
        }
    }
}

void EditorApp::RunCheckout() {
    if (!PrepareCheckout(state_, notifier_, settings_)) {
        EndSession();
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return;
    }
    QString caption = state_.cart == kPayPal ? "Quillmart Shopping Cart PayPal Checkout"
                                             : "Quillmart Shopping Cart Checkout";
    auto* dialog = new CheckoutDialog(caption, state_, settings_, &session_, notifier_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, qApp, [this] {
        sessionClosed_ = true;
        QApplication::quit();
    });
    dialog->show();
}

void EditorApp::AskConversion(const QString& question) {
    auto* dialog = new ConvertDialog(question);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (!dialog->Convert()) {
            state_.cancelMarker = true;
            ReadButton(state_, notifier_, settings_);
            ShowWindow();
            return;
        }
        session_.Update(state_.handle, "DOCUMENT", ConvertPage(state_));
        EndSession();
        QTimer::singleShot(kConvertCloseMs, qApp, &QApplication::quit);
    });
    dialog->show();
}

void EditorApp::AskCleanUp() {
    if (notifier_.Show(CleanUpQuestion(state_.filename), kEditorCaption,
                       kBoxYesNo | kBoxQuestion) != kAnswerYes) {
        notifier_.Show("The page was left unchanged. Its buttons can be edited after the page "
                       "has been repaired.",
                       kEditorCaption, kBoxInformation);
        EndSession();
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return;
    }
    if (!CleanUpPage(state_)) {
        session_.Update(state_.handle, "DOCUMENT", state_.wholePage);
        notifier_.Show("The page was repaired. The button could not be found again in the "
                       "repaired page: select it and start the editor once more.",
                       kEditorCaption, kBoxInformation);
        EndSession();
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return;
    }
    ReadButton(state_, notifier_, settings_);
    ShowWindow();
}

void EditorApp::ShowWindow() {
    window_ = std::make_unique<AddModifyWindow>(state_, settings_, &session_, notifier_);
    connect(window_.get(), &AddModifyWindow::Done, qApp, [this] {
        sessionClosed_ = true;
        QTimer::singleShot(0, qApp, &QApplication::quit);
    });
    window_->show();
}

void EditorApp::EndSession() {
    if (sessionClosed_ || state_.handle < 0) return;
    sessionClosed_ = true;
    session_.Close(state_.handle);
}

}  // namespace qm::editor
