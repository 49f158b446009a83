// The main window: its menus, the first tick that binds the library, and command dispatch.
#include "interface/cart_window.h"

#include "interface/focus_watcher.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyle>
#include <sys/stat.h>

#include "interface/host_hooks.h"
#include "interface/message_view.h"
#include "interface/single_instance.h"
#include "interface/window_texts.h"

namespace qm::cartlink {
namespace {

// Only whether stat succeeds counts. It decides whether the Plugins menu item is added.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// The order matters: installProgram and editing_ must be set before buildMenus, which tests them.
// The 200 ms timer's first tick runs firstTick, which expects openLibrary to have already filled
// load_ and lib_.
CartWindow::CartWindow(SingleInstance& instance, std::string programFolder, std::string dataFolder)
    : instance_(instance) {
    setObjectName("UtilityWClass");
    setWindowTitle(texts::kWindowTitle);
    state_.programFolder = std::move(programFolder);
    state_.installProgram = state_.programFolder + "addinsetup";
    state_.dataFolder = std::move(dataFolder);
    view_ = new MessageView(this);
    setCentralWidget(view_);
    editing_ = *desktop::CheckForEditingSoftware();
    buildMenus();
    setMessage(texts::kInitial);
    state_.editor.size = sizeof(tButtonEditor);
    state_.editor.fFlags = state_.flags;
    state_.editor.pEditorName = state_.editorName.c_str();
    resize(400, 200);
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, &CartWindow::onTick);
    timer_.start();
}

// The library's window is destroyed only if the library supplied the function and a window id was
// opened.
CartWindow::~CartWindow() {
    if (lib_.destroyWindow && windowId_) lib_.destroyWindow(windowId_);
}

// On failure the handle stays null and load_ keeps the reason, which firstTick reports. Otherwise
// host hooks are installed before the window is created. The window's file descriptor wakes
// readMessages through the Qt event loop whenever the library posts something.
void CartWindow::openLibrary(const std::string& libraryPath) {
    load_ = LoadSessionLibrary(libraryPath, libraryHandle_, lib_);
    if (!libraryHandle_) return;
    InstallHostHooks(lib_, this);
    if (lib_.createWindow) windowId_ = lib_.createWindow();
    int fd = windowId_ && lib_.windowFd ? lib_.windowFd(windowId_) : -1;
    if (fd >= 0) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &CartWindow::readMessages);
    }
}

// actions_ holds one entry per added command. Every command looked up elsewhere by number (cancel,
// add/modify, checkout, text, HTML, pop-ups) is added unconditionally in buildMenus.
QAction* CartWindow::addCommand(QMenu* menu, const char* text, int32_t command) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::number(command));
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    actions_[command] = action;
    return action;
}

void CartWindow::buildMenus() {
    menuBar()->setObjectName("UtilityMenu");
    QMenu* functions = menuBar()->addMenu("Functions");
    addCommand(functions, "Add/Modify Shopping", kCmdAddModify);
    addCommand(functions, "Review and Checkout Shopping", kCmdCheckout);
    // Cancel starts disabled because no session runs yet.
    addCommand(functions, "Cancel Shopping", kCmdCancel)->setEnabled(false);
    functions->addSeparator();
    QAction* html = addCommand(functions, "HTML editor output", kCmdHtmlOutput);
    html->setCheckable(true);
    addCommand(functions, "Text editor output", kCmdTextOutput)->setCheckable(true);
    addCommand(functions, "Return HTML Filename", kCmdReturnFilename);
    addCommand(functions, "Allow POP UP Windows", kCmdAllowPopUp)->setCheckable(true);
    if (FileExists(state_.installProgram)) {
        functions->addSeparator();
        addCommand(functions, "Plugins and Extensions", kCmdPlugins);
    }
    functions->addSeparator();
    addCommand(functions, "Exit", kCmdExit);
    QMenu* help = menuBar()->addMenu("Help");
    addCommand(help, "Online Help", kCmdOnlineHelp);
    // Each editor's help item appears only when that editor was detected, with a count above zero.
    if (editing_.ultraEdit > 0) addCommand(help, "UltraEdit Help", kCmdUltraEditHelp);
    if (editing_.dreamweaver > 0) addCommand(help, "Dreamweaver Extension Help", kCmdDreamweaverHelp);
    help->addSeparator();
    addCommand(help, "About", kCmdAbout);
}

// The text is kept in the state and shown decoded as Latin-1.
void CartWindow::setMessage(const char* text) {
    state_.processingMessage = text;
    view_->setMessage(QString::fromLatin1(text));
}

// sizeChanged_ makes the next tick a repaint-only tick, 200 ms from now.
void CartWindow::restartTimer() {
    sizeChanged_ = true;
    timer_.start(200);
}

// Resize, move and focus schedule a repaint only after the first tick. Activation also brings the
// library's window forward.
bool CartWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::FocusIn:
        if (firstTickDone_) restartTimer();
        break;
    case QEvent::WindowActivate:
        if (lib_.setForeground && windowId_) lib_.setForeground(windowId_);
        if (firstTickDone_) restartTimer();
        break;
    default:
        break;
    }
    return QMainWindow::event(e);
}

// Every tick repaints. The first tick binds the library, a pending size change takes one tick, and
// otherwise the focus watcher runs if it is on.
void CartWindow::onTick() {
    view_->update();
    if (!firstTickDone_) return firstTick();
    if (sizeChanged_) {
        // A repaint ends the tick. A running focus watcher goes on at its own pace: the window is
        // activated for every command line it takes, so ending the watcher here would end it
        // before its first look.
        sizeChanged_ = false;
        if (focusWatcher_) timer_.start(2000);
        else timer_.stop();
        return;
    }
    if (focusWatcher_) watchFocus();
}

// The watcher looks every 2000 ms from now on.
void CartWindow::startFocusWatcher() {
    focusWatcher_ = true;
    timer_.start(2000);
}

// While the editor runs, another program taking the focus asks whether to cancel the button.
void CartWindow::watchFocus() {
    // The question's own box has the focus while it is open: the ticks meanwhile do not ask again.
    if (focusWatch_.asking) return;
    if (WatchFocusOnDisplay(focusWatch_, state_.editorBusy) != FocusAction::AskToCancel) return;
    unsigned long editor = focusWatch_.editorWindow;
    focusWatch_.asking = true;
    int answer = ask(texts::kCancelEditing, MB_YESNO | MB_ICONQUESTION);
    focusWatch_.asking = false;
    // Yes cancels exactly as the menu's Cancel does, including quitting after a single-request
    // start. No brings the editor window back to the front.
    if (answer == IDYES) return runCommand(kCmdCancel, 0);
    platform::BringTopLevelWindowToFront(editor);
}

// The timer stops for good here. Later ticks come only from restartTimer or startFocusWatcher.
void CartWindow::firstTick() {
    firstTickDone_ = true;
    timer_.stop();
    if (!load_.ok) {
        // A default text is used when the loader gave none. After a failed load, the session and
        // output commands are disabled, leaving Exit, help and filename.
        if (load_.message.empty()) load_.message = "Cannot load DLL libquillmart-utility.so.";
        ask(QString::fromStdString(load_.message), MB_OK, load_.title.empty() ? texts::kTitle : load_.title.c_str());
        for (int32_t command : {kCmdHtmlOutput, kCmdTextOutput, kCmdAddModify, kCmdCheckout, kCmdCancel})
            actions_[command]->setEnabled(false);
        return;
    }
    // Mode 2 means text output and any other value means HTML. setClipboardMode then tells the
    // library again and sets the check marks.
    state_.clipboardMode = lib_.clipboardMode("GetMode");
    setClipboardMode(state_.clipboardMode == 2 ? "TEXT" : "HTML");
    if (!instance_.CommandLine().empty()) runCommand(kCmdProcessCommandLine);
}

// The loop drains every waiting message while waitMessage returns 1. Commands carry their number
// in wParam.
void CartWindow::readMessages() {
    uint32_t message = 0;
    int32_t wParam = 0, lParam = 0;
    while (lib_.waitMessage && lib_.waitMessage(windowId_, 0, &message, &wParam, &lParam) == 1) {
        if (message == kWmCommand) runCommand(wParam, lParam);
        else if (message == WM_QUIT) quitProgram();
    }
}

// Closing cancels a running session before quitting.
void CartWindow::closeEvent(QCloseEvent* e) {
    if (state_.editorBusy) cancelSession();
    e->accept();
    quitProgram();
}

// The quit is queued, so it takes effect after the current handler returns, for example after a
// runCommand called from inside readMessages' loop.
void CartWindow::quitProgram() {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace qm::cartlink
