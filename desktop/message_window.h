// A toolkit window id for a Qt program: messages posted to it by other processes arrive in
// the Qt event loop, and activating the watched widget records it as the foreground window.
#pragma once

#include <QObject>
#include <cstdint>

class QSocketNotifier;
class QWidget;

namespace qm::desktop {

class MessageWindow : public QObject {
    Q_OBJECT
public:
    explicit MessageWindow(QObject* parent = nullptr);
    ~MessageWindow() override;

    // The window id other processes post to; 0 when none could be made.
    uint32_t id() const { return id_; }
    // Records this window as the foreground window whenever `widget` is activated (and now,
    // when it is already active).
    void watchActivation(QWidget* widget);
    // Records this window as the foreground window.
    void activate();

signals:
    void messageReceived(quint32 message, qint32 wParam, qint32 lParam);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readMessages();

    uint32_t id_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qm::desktop
