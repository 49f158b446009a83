// Opening documents and web addresses for the library from a Qt program.
#include "desktop/open_document_hook.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "quillmart/utility.h"

namespace qm::desktop {

namespace {

// These follow the ShellExecute convention: above 32 means success, and 2 means file not found.
constexpr int kOpened = 33;        // above 32: success
constexpr int kFileNotFound = 2;

int Open(void*, const char* address) {
    if (!address || !*address) return kFileNotFound;
    QString target = QString::fromLocal8Bit(address);
    // When QUILLMART_OPEN is set, its program is started detached with the address as its single
    // argument, and the address is not checked for existence.
    QByteArray opener = qgetenv("QUILLMART_OPEN");
    if (!opener.isEmpty())
        return QProcess::startDetached(QString::fromLocal8Bit(opener), {target}) ? kOpened
                                                                                : kFileNotFound;
    bool local = !target.contains("://") && !target.startsWith("mailto:");
    if (local && !QFileInfo::exists(target)) return kFileNotFound;
    QUrl url = local ? QUrl::fromLocalFile(target) : QUrl(target);
    return QDesktopServices::openUrl(url) ? kOpened : kFileNotFound;
}

}  // namespace

void InstallOpenDocumentHookWith(OpenDocumentHookSetter set) { set(&Open, nullptr); }

}  // namespace qm::desktop
