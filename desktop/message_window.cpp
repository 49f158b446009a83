// A message window in the Qt event loop: a socket notifier on the window's socket.
#include "desktop/message_window.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>

#include "quillmart/utility.h"

namespace qm::desktop {

// `id_` is 0 when creation fails; with a negative descriptor no notifier is made, and readMessages
// never runs.
MessageWindow::MessageWindow(QObject* parent) : QObject(parent), id_(QmCreateMessageWindow()) {
    int fd = QmMessageWindowFd(id_);
    if (fd < 0) return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &MessageWindow::readMessages);
}

MessageWindow::~MessageWindow() {
    // The notifier is deleted first so that it is no longer watching the descriptor when the
    // window is destroyed.
    delete notifier_;
    if (id_) QmDestroyMessageWindow(id_);
}

void MessageWindow::watchActivation(QWidget* widget) {
    widget->installEventFilter(this);
    if (widget->isActiveWindow()) activate();
}

void MessageWindow::activate() {
    if (id_) QmSetForegroundWindow(id_);
}

bool MessageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) activate();
    // The event is always passed on, so activation is never consumed here.
    return QObject::eventFilter(watched, event);
}

// With a wait of 0, every message already queued is read on each notifier signal, and reading
// stops at the first result other than 1.
void MessageWindow::readMessages() {
    uint32_t message = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
    while (QmWaitMessage(id_, 0, &message, &wParam, &lParam) == 1) emit messageReceived(message, wParam, lParam);
}

}  // namespace qm::desktop
