// cartlink: one instance per user. A second start hands its command line to the running one
// and ends without starting the window system; the first opens the window and the library.
#include <QApplication>
#include <climits>
#include <cstdio>
#include <unistd.h>

#include "interface/argument_files.h"
#include "interface/cart_window.h"
#include "interface/host_hooks.h"
#include "interface/single_instance.h"
#include "interface/window_texts.h"
#include "platform/environment.h"
#include "platform/message_window.h"

namespace {

using namespace qm::cartlink;

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "./";
    std::string exe(path, size_t(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

// The words as one command line; a word with blanks is quoted so it stays one name.
std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (!line.empty()) line += ' ';
        line += word.find(' ') != std::string::npos ? "\"" + word + "\"" : word;
    }
    return line;
}

int HandOver(SingleInstance& instance, const std::string& commandLine) {
    uint32_t window = instance.RunningWindow(3000);
    if (!commandLine.empty()) instance.StoreCommandLine(commandLine);
    // Posting needs no library and no window system: the hand-over stays as quick as a start.
    if (window != 0 && qm::platform::PostMessage(window, kWmCommand, kCmdProcessCommandLine, 0)) return 0;
    std::fprintf(stderr, "cartlink: the running Cart Link cannot be reached.\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string programFolder = ProgramFolder();
    std::string commandLine = JoinArguments(argc, argv);
    if (commandLine.empty() && ArgumentFileWaits(ArgumentFolders(programFolder))) commandLine = "/shoppingcartarguments";
    SingleInstance instance;
    std::string error;
    SingleInstance::Role role = instance.Open(qm::platform::RuntimeFolder(), error);
    if (role == SingleInstance::Role::Second) return HandOver(instance, commandLine);
    QApplication app(argc, argv);
    if (role == SingleInstance::Role::Failed) {
        ShowCartMessage(nullptr, QString::fromStdString(error), texts::kTitle, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    CartWindow window(instance, programFolder, programFolder + "../share/quillmart/");
    window.openLibrary(LibraryPath(programFolder));
    instance.StoreCommandLine(commandLine);
    instance.StoreWindow(window.windowId());
    if (commandLine.empty()) window.show();
    else window.showMinimized();
    return app.exec();
}
