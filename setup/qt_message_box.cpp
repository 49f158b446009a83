// The message-box hook: a modal QMessageBox with the buttons and icon of the Windows style.
#include "setup/qt_message_box.h"

#include <QMessageBox>
#include <QPointer>

#include "platform/message_box.h"

namespace qm::setup {

namespace {

// A QPointer becomes null when its window is destroyed, so ShowQtBox never parents a box to a
// deleted widget.
QPointer<QWidget> g_owner;  // the installer's main window

// The low four bits of the style choose the buttons; any value not listed falls back to OK alone.
QMessageBox::StandardButtons ButtonsOf(uint32_t style) {
    switch (style & 0xF) {
        case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
        case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
        default: return QMessageBox::Ok;
    }
}

// Bits 4 to 7 of the style choose the icon; any other value shows no icon.
QMessageBox::Icon IconOf(uint32_t style) {
    switch (style & 0xF0) {
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// Cancel, Yes and No map to their Windows answer codes; every other button, OK included, answers
// IDOK.
int AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: return IDOK;
    }
}

// The main window is the parent only while it is visible and not minimized. During a command-line
// run the window is minimized, so the boxes appear without a parent. The first two arguments are
// ignored, and the texts are decoded as local 8-bit.
int ShowQtBox(void*, uint32_t, const char* text, const char* caption, uint32_t style) {
    QWidget* parent = g_owner && g_owner->isVisible() && !g_owner->isMinimized() ? g_owner.data() : nullptr;
    QMessageBox box(IconOf(style), QString::fromLocal8Bit(caption), QString::fromLocal8Bit(text),
                    ButtonsOf(style), parent);
    box.setObjectName("messageBox");
    return AnswerOf(box.exec());
}

}  // namespace

void InstallQtMessageBoxes(QWidget* owner) {
    g_owner = owner;
    QmSetMessageBoxHook(&ShowQtBox, nullptr);
}

}  // namespace qm::setup
