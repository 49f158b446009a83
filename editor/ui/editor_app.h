// The editor program's course: one instance, the start on the session, and the window or
// dialog the session's function and the page check call for.
#pragma once

#include <QObject>
#include <memory>

#include "editor/core/cart_settings.h"
#include "editor/core/editor_session.h"
#include "editor/core/editor_state.h"
#include "editor/core/instance_lock.h"
#include "editor/ui/qt_notifier.h"

namespace qm::desktop {
class MessageWindow;
}

namespace qm::editor {

class AddModifyWindow;

class EditorApp : public QObject {
    Q_OBJECT
public:
    explicit EditorApp(EditorSession& session);
    ~EditorApp() override;
    // Starts; answers false when the program is to end at once (a second instance).
    bool Start();
    // The Add/Modify window when it is open.
    AddModifyWindow* Window() const { return window_.get(); }

private:
    void ActivateRunningInstance();
    void OpenMessageWindow();
    void OnMessage(quint32 message);
    // Shows a window of the session and makes it the foreground window the host waits for.
    void Present(QWidget* window);
    void RunCheckout();
    void AskConversion(const QString& question);
    void AskCleanUp();
    void ShowWindow();
    void EndSession();

    EditorSession& session_;
    QtNotifier notifier_;
    InstanceLock lock_;
    EditorState state_;
    CartSettings settings_;
    std::unique_ptr<AddModifyWindow> window_;
    qm::desktop::MessageWindow* messageWindow_ = nullptr;
    bool sessionClosed_ = false;
};

}  // namespace qm::editor
