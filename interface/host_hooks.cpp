// Qt message boxes, the system clipboard and the browser behind the library's hooks.
#include "interface/host_hooks.h"

#include <QMessageBox>
#include <QPointer>
#include <QProcess>

#include "desktop/clipboard_hook.h"

namespace qm::cartlink {
namespace {

struct HookState {
    QPointer<QWidget> window;
};

HookState& Hooks() {
    static HookState state;
    return state;
}

QString FromLibrary(const char* text) {
    if (!text) return {};
    QString utf8 = QString::fromUtf8(text);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(text) : utf8;
}

int LibraryBox(void*, uint32_t, const char* text, const char* caption, uint32_t style) {
    return ShowCartMessage(Hooks().window, FromLibrary(text), FromLibrary(caption), style);
}

QMessageBox::StandardButtons ButtonsOf(uint32_t style) {
    switch (style & 0x0F) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(uint32_t style) {
    switch (style & 0xF0) {
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int ShowCartMessage(QWidget* owner, const QString& text, const QString& caption, uint32_t style) {
    QMessageBox box(IconOf(style), caption, text, ButtonsOf(style), owner);
    box.setObjectName("QmMessageBox");
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (style & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    }
}

void InstallHostHooks(const SessionFunctions& lib, QWidget* window) {
    Hooks().window = window;
    if (lib.setMessageBoxHook) lib.setMessageBoxHook(&LibraryBox, nullptr);
    if (lib.setClipboardHook) lib.setClipboardHook(desktop::QtClipboardHost(), nullptr);
}

void OpenServicePage(const SessionFunctions&, const char* page) {
    QString server = qEnvironmentVariable("QUILLMART_SERVER", "www.quillmart.com");
    QString address = "http://" + server + "/" + page;
    QString opener = qEnvironmentVariable("QUILLMART_OPEN", "xdg-open");
    QProcess::startDetached(opener, {address});
}

}  // namespace qm::cartlink
