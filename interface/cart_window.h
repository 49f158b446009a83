// The cart link's main window: menus, the message, the start-up tick, and the commands that
// menus, the library's session and a second start send it.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QTimer>
#include <memory>

#include "desktop/editing_software.h"
#include "interface/cart_state.h"
#include "interface/focus_watcher.h"
#include "interface/session_library.h"

class QAction;
class QSocketNotifier;

namespace qm::cartlink {

class MessageView;
class SingleInstance;

class CartWindow : public QMainWindow {
    Q_OBJECT
public:
    CartWindow(SingleInstance& instance, std::string programFolder, std::string dataFolder);
    ~CartWindow() override;

    uint32_t windowId() const { return windowId_; }
    CartState& state() { return state_; }
    QAction* action(int32_t command) const { return actions_.value(command); }
    // Runs one command as the menu or a posted message would.
    void runCommand(int32_t command, int32_t lParam = 0);
    // Loads the library and opens the window id (done before the window is shown, so a
    // second start can reach it at once).
    void openLibrary(const std::string& libraryPath);
    bool libraryReady() const { return load_.ok; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    QAction* addCommand(QMenu* menu, const char* text, int32_t command);
    void setMessage(const char* text);
    void onTick();
    void firstTick();
    void readMessages();
    void restartTimer();
    int ask(const QString& text, uint32_t style, const char* caption = nullptr);
    void quitProgram();

    // Commands (command_processing.cpp and session_results.cpp).
    void processCommandLine();
    std::string takeArgumentFile(std::string commandLine);
    bool applyCaller(const CommandLine& cl);
    bool checkUltraEdit(const CommandLine& cl);
    void readPageFile(const std::string& path);
    void insertButton(const CommandLine& cl);
    void startFromCommandLine(const CommandLine& cl);
    void startSession(int32_t buttonType);
    void sessionDone(int32_t lParam);
    void writeResult(const std::string& result);
    bool confirmPageUnchanged();
    void writeCompanion(const std::string& result);
    void popUpsRefused();
    void cancelSession();
    void endSession();
    void setClipboardMode(const char* task);
    void returnFilename();
    void togglePopUps();
    void openHelp(const char* page);
    void uninstallUltraEdit();
    void setSessionMenus(bool busy);
    void startFocusWatcher();
    void watchFocus();

    SingleInstance& instance_;
    CartState state_;
    SessionFunctions lib_{};
    void* libraryHandle_ = nullptr;
    LoadResult load_;
    uint32_t windowId_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    MessageView* view_ = nullptr;
    QTimer timer_;
    bool firstTickDone_ = false;
    bool sizeChanged_ = false;
    bool focusWatcher_ = false;
    FocusWatch focusWatch_;
    QMap<int32_t, QAction*> actions_;
    desktop::EditingPrograms editing_;
};

}  // namespace qm::cartlink
