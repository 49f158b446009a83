// The editor program's course.
#include "editor/ui/editor_app.h"

#include <QApplication>
#include <QTimer>

#include "desktop/message_window.h"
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
// The delay before quitting after a conversion. It matches the five seconds the conversion dialog
// promises.
constexpr int kConvertCloseMs = 5000;
}  // namespace

EditorApp::EditorApp(EditorSession& session) : session_(session) {}

EditorApp::~EditorApp() = default;

bool EditorApp::Start() {
    // Settings are checked before the lock. A second instance only brings the running editor
    // forward and returns false without touching the session. The message window is opened before
    // StartSession, so the host can find the editor's window before any message box appears.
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
        // The settings-only and Add/Modify starts both open the same window. The return after the
        // switch covers values outside the listed cases.
        case StartView::SettingsOnly:
        case StartView::AddModify: ShowWindow(); return true;
    }
    return true;
}

void EditorApp::ActivateRunningInstance() {
    QApplication::setApplicationDisplayName(QString::fromStdString(WindowCaption()) +
                                            " ... duplicate instance.");
    // A zero window means the running instance published none, and then nothing is posted.
    if (uint32_t running = lock_.RunningWindow()) {
        QmSetForegroundWindow(running);
        QmPostMessage(running, kActivateMessage, 0, 0);
    }
}

void EditorApp::OpenMessageWindow() {
    messageWindow_ = new qm::desktop::MessageWindow(this);
    // The id is published only when it is nonzero, so a later start finds a window it can post to.
    if (messageWindow_->id()) lock_.Publish(messageWindow_->id());
    // The host waits for the editor's window: it is known from the start, before any box.
    messageWindow_->activate();
    connect(messageWindow_, &qm::desktop::MessageWindow::messageReceived, this,
            [this](quint32 message, qint32, qint32) { OnMessage(message); });
}

void EditorApp::OnMessage(quint32 message) {
    // The host has ended the session, so sessionClosed_ is set to keep EndSession from closing it
    // again. The window's signals are blocked so that closing it during shutdown does not emit
    // Done and run its handler.
    if (message == WM_QUIT) {
        // The host cancelled the session: it is closed already on its side.
        sessionClosed_ = true;
        if (window_) window_->blockSignals(true);
        QApplication::quit();
        return;
    }
    // If there is no Add/Modify window, the checkout or conversion dialog that is active is
    // brought forward instead.
    QWidget* shown = window_ ? window_.get() : QApplication::activeWindow();
    if (message == kActivateMessage && shown) {
        shown->showNormal();
        shown->raise();
        shown->activateWindow();
        messageWindow_->activate();
    }
}

void EditorApp::Present(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    messageWindow_->watchActivation(window);
    messageWindow_->activate();
}

void EditorApp::RunCheckout() {
    // If preparation fails, the session is ended and quit is queued with a zero delay, so it takes
    // effect inside the event loop rather than before it starts.
    if (!PrepareCheckout(state_, notifier_, settings_)) {
        EndSession();
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return;
    }
    QString caption = state_.cart == kPayPal ? "Quillmart Shopping Cart PayPal Checkout"
                                             : "Quillmart Shopping Cart Checkout";
    auto* dialog = new CheckoutDialog(caption, state_, settings_, &session_, notifier_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog ends the session itself on OK or Cancel, so finishing only marks it closed and
    // quits.
    connect(dialog, &QDialog::finished, qApp, [this] {
        sessionClosed_ = true;
        QApplication::quit();
    });
    Present(dialog);
}

void EditorApp::AskConversion(const QString& question) {
    auto* dialog = new ConvertDialog(question);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // Answering No sets cancelMarker, reads the button and opens the Add/Modify window
        // instead. Answering OK replaces the document with the converted page, ends the session
        // and quits after kConvertCloseMs.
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
    Present(dialog);
}

void EditorApp::AskCleanUp() {
    // Declining the repair leaves the page alone, ends the session and quits.
    if (notifier_.Show(CleanUpQuestion(state_.filename), kEditorCaption,
                       kBoxYesNo | kBoxQuestion) != kAnswerYes) {
        notifier_.Show("The page was left unchanged. Its buttons can be edited after the page "
                       "has been repaired.",
                       kEditorCaption, kBoxInformation);
        EndSession();
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return;
    }
    // If the button cannot be found after repair, the repaired page is still sent back before the
    // session ends.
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
    // The window has already closed the session through Finish, so the handler only marks it
    // closed, releases the lock and queues the quit.
    connect(window_.get(), &AddModifyWindow::Done, qApp, [this] {
        sessionClosed_ = true;
        lock_.Release();
        QTimer::singleShot(0, qApp, &QApplication::quit);
    });
    Present(window_.get());
}

void EditorApp::EndSession() {
    // The handle is closed only once and only when it is valid. The lock is released on every
    // call.
    if (!sessionClosed_ && state_.handle >= 0) session_.Close(state_.handle);
    sessionClosed_ = true;
    lock_.Release();
}

}  // namespace qm::editor
