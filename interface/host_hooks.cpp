// Qt message boxes, dialogs, the system clipboard and the browser behind the library's hooks.
#include "interface/host_hooks.h"

#include <QProcess>

#include "desktop/clipboard_hook.h"
#include "desktop/dialog_hook.h"
#include "desktop/message_box_hook.h"
#include "desktop/open_document_hook.h"

namespace qm::cartlink {

int ShowCartMessage(QWidget* owner, const QString& text, const QString& caption, uint32_t style) {
    return desktop::ShowMessageBox(owner, text, caption, style);
}

// Each hook is installed only when the library exports its setter, because those setters are bound
// as optional and may be null. The clipboard host is passed with a null second argument, and the
// window argument is not used.
void InstallHostHooks(const SessionFunctions& lib, QWidget*) {
    if (lib.setMessageBoxHook) desktop::InstallMessageBoxHookWith(lib.setMessageBoxHook);
    if (lib.setDialogHook) desktop::InstallDialogHookWith(lib.setDialogHook);
    if (lib.setOpenDocumentHook) desktop::InstallOpenDocumentHookWith(lib.setOpenDocumentHook);
    if (lib.setClipboardHook) lib.setClipboardHook(desktop::QtClipboardHost(), nullptr);
}

void OpenServicePage(const SessionFunctions&, const char* page) {
    QString server = qEnvironmentVariable("QUILLMART_SERVER", "www.quillmart.com");
    QString address = "http://" + server + "/" + page;
    QString opener = qEnvironmentVariable("QUILLMART_OPEN", "xdg-open");
    QProcess::startDetached(opener, {address});
}

}  // namespace qm::cartlink
