// addinsetup: puts the shopping cart tools into UltraEdit and Dreamweaver, from its window or
// from the command line ("/Install=UltraEdit", "/Uninstall=UltraEdit", "/Trace").
#include <QApplication>
#include <QIcon>

#include <filesystem>
#include <string>

#include "desktop/message_box_hook.h"
#include "platform/data_folder.h"
#include "platform/environment.h"
#include "platform/trace.h"
#include "setup/installer.h"
#include "setup/installer_window.h"

namespace {

// The command line as one text, the way the program would have received it whole.
std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
    return line;
}

// The installer's trace goes to the per-user data folder, beside the other trace files.
void PlaceTrace() {
    auto dataHome = qm::platform::GetEnv("XDG_DATA_HOME");
    std::string home = qm::platform::GetEnv("HOME").value_or("/tmp");
    std::string folder = qm::platform::JoinPath(
        dataHome && !dataHome->empty() ? *dataHome : qm::platform::JoinPath(home, ".local/share"),
        "quillmart");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    qm::installer::Trace().path = qm::platform::JoinPath(folder, "trace-install.log");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PlaceTrace();
    auto& installer = qm::setup::Installer();
    std::error_code ignored;
    installer.programFolder =
        std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().string();
    installer.dataFolder = qm::platform::InstalledDataFolder();
    qm::setup::CommandLine line = qm::setup::ParseCommandLine(JoinArguments(argc, argv));
    qm::setup::InstallerWindow window(line);
    app.setWindowIcon(QIcon(QString::fromStdString(
        qm::platform::JoinPath(installer.dataFolder, "qmicon_32_color.ico"))));
    qm::desktop::InstallMessageBoxHook();
    QObject::connect(&window, &qm::setup::InstallerWindow::commandLineDone, &app,
                     [&app](int code) { app.exit(code); });
    if (line.present) window.showMinimized();
    else window.show();
    return app.exec();
}
