// The installer's window: the "Install" and "Help" menus, whose items follow the state of the
// detected editors, and the command line carried out 200 ms after the window is created.
#pragma once

#include <QMainWindow>

#include "setup/command_line.h"

class QAction;
class QLabel;

namespace qm::setup {

class InstallerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit InstallerWindow(CommandLine line, QWidget* parent = nullptr);

    // Sets the menu items and the text from the detected state.
    void UpdateState();
    // The program's exit code once a command line has run.
    int ExitCode() const { return exitCode_; }

signals:
    // A command line with "Install=" or "Uninstall=" has been carried out.
    void commandLineDone(int exitCode);

private:
    void BuildMenus();
    void ProcessCommandLine();
    void ShowAbout();

    CommandLine line_;
    int exitCode_ = 0;
    QLabel* status_ = nullptr;
    QAction* installUltraEdit_ = nullptr;
    QAction* installDreamweaver_ = nullptr;
    QAction* helpOnline_ = nullptr;
    QAction* helpUltraEdit_ = nullptr;
    QAction* helpDreamweaver_ = nullptr;
};

}  // namespace qm::setup
