// qmeditor: the editor program of an editor session (the Add/Modify Shopping window and its
// dialogs). Started by the library; started by hand it opens for the site settings only.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "desktop/dialog_hook.h"
#include "desktop/message_box_hook.h"
#include "desktop/open_document_hook.h"
#include "editor/core/program_info.h"
#include "editor/ui/editor_app.h"

namespace {

constexpr const char* kUsage =
    "Usage: qmeditor [--help | --version]\n"
    "\n"
    "The Quillmart editor program. The Quillmart library starts it in an editor session to\n"
    "add or modify one shopping-cart button of a page (the Add/Modify Shopping window) or to\n"
    "make a checkout button. Started by hand, without a session, it opens for the site\n"
    "settings of the cart services only.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the program's version and end\n";

// Answers --help and --version before any window system is touched; -1 to go on.
int HandleArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", qm::editor::WindowCaption().c_str());
            return 0;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (int done = HandleArguments(argc, argv); done >= 0) return done;
    QApplication app(argc, argv);
    QApplication::setApplicationName("qmeditor");
    QApplication::setApplicationDisplayName(QString::fromStdString(qm::editor::WindowCaption()));
    QApplication::setQuitOnLastWindowClosed(false);
    qm::desktop::InstallMessageBoxHook();
    qm::desktop::InstallDialogHook();
    qm::desktop::InstallOpenDocumentHook();
    qm::editor::EditorApp editor(qm::editor::LibrarySession());
    if (!editor.Start()) return 0;
    return app.exec();
}
