// The cart link's menu commands: sessions, output modes, the file name, pop-ups, help, exit.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QProcess>

#include "common/registry_keys.h"
#include "interface/about_dialog.h"
#include "interface/cart_window.h"
#include "interface/host_hooks.h"
#include "interface/page_file.h"
#include "interface/window_texts.h"
#include "platform/registry_store.h"

namespace qm::cartlink {

// Commands arrive from menu actions (addCommand), from posted messages (readMessages) and from the
// first tick. lParam matters only for kCmdSessionDone, where it carries the session's result to
// sessionDone.
void CartWindow::runCommand(int32_t command, int32_t lParam) {
    switch (command) {
    case kCmdAddModify: return startSession(1);
    case kCmdCheckout: return startSession(2);
    case kCmdSessionDone: return sessionDone(lParam);
    // Cancel ends the session. When the program was started to handle a single request
    // (quitAfterProcess), it then quits as well.
    case kCmdCancel:
        cancelSession();
        if (state_.quitAfterProcess) quitProgram();
        return;
    case kCmdTextOutput: return setClipboardMode("TEXT");
    case kCmdHtmlOutput: return setClipboardMode("HTML");
    case kCmdReturnFilename: return returnFilename();
    case kCmdAllowPopUp: return togglePopUps();
    // The installer runs detached, independent of this program. Its menu item exists only when the
    // file exists.
    case kCmdPlugins: QProcess::startDetached(QString::fromStdString(state_.installProgram), {}); return;
    case kCmdProcessCommandLine: return processCommandLine();
    case kCmdOnlineHelp: return openHelp("quillmarteditor/peInterface.html");
    case kCmdUltraEditHelp: return openHelp("cart-ultraedit-moreinfo.html#instructions");
    case kCmdDreamweaverHelp: return openHelp("cart-dw-moreinfo.html#instructions");
    case kCmdAbout: ShowAboutDialog(this); return;
    // A running session is cancelled first, so the library hears of it before the application
    // quits.
    case kCmdExit:
        if (state_.editorBusy) cancelSession();
        return quitProgram();
    default: return;
    }
}

// Only one session runs at a time. While one is busy, only Cancel is enabled.
void CartWindow::setSessionMenus(bool busy) {
    actions_[kCmdCancel]->setEnabled(busy);
    actions_[kCmdAddModify]->setEnabled(!busy);
    actions_[kCmdCheckout]->setEnabled(!busy);
}

// Nothing happens while busy or when the library gave no start function. Button type 1 is
// add/modify and 2 is checkout. pEditorName points into state_.editorName, so that string must not
// be reassigned while the library holds the record.
void CartWindow::startSession(int32_t buttonType) {
    if (state_.editorBusy || !lib_.start) return;
    state_.editor.nButtonType = buttonType;
    state_.editor.fFlags = state_.flags;
    state_.editor.pEditorName = state_.editorName.c_str();
    state_.editorBusy = true;
    setSessionMenus(true);
    // The library reports the end by posting kCmdSessionDone to windowId_. A negative handle means
    // the start failed, and endSession undoes the busy state.
    state_.sessionHandle = lib_.start(&state_.editor, windowId_, kCmdSessionDone);
    if (state_.sessionHandle < 0) endSession();
}

// The library is only told to cancel a valid handle. The busy state and menus are reset in every
// case.
void CartWindow::cancelSession() {
    if (state_.sessionHandle >= 0 && lib_.cancel) lib_.cancel(state_.sessionHandle);
    state_.sessionHandle = -1;
    state_.editorBusy = false;
    setSessionMenus(false);
}

// "TEXT" checks the text item and any other task checks HTML. The HTML item is enabled only in
// text mode, so it can switch back but cannot be chosen again while already active.
void CartWindow::setClipboardMode(const char* task) {
    if (!lib_.clipboardMode) return;
    lib_.clipboardMode(task);
    bool text = std::string(task) == "TEXT";
    actions_[kCmdTextOutput]->setChecked(text);
    actions_[kCmdHtmlOutput]->setChecked(!text);
    actions_[kCmdHtmlOutput]->setEnabled(text);
}

// Turning pop-ups on first offers the help page, and the toggle happens whatever the answer.
// Allowing clears BE_FLAG_NO_POPUP, refusing sets it. startSession copies the flags into the
// editor record.
void CartWindow::togglePopUps() {
    if (!state_.popUpsAllowed && ask(texts::kJavascriptError, MB_YESNO | MB_ICONQUESTION) == IDYES)
        openHelp("peUsersGuide.html#AllowPopUp");
    state_.popUpsAllowed = !state_.popUpsAllowed;
    if (state_.popUpsAllowed) state_.flags &= ~uint32_t(BE_FLAG_NO_POPUP);
    else state_.flags |= BE_FLAG_NO_POPUP;
    actions_[kCmdAllowPopUp]->setChecked(state_.popUpsAllowed);
}

// A chosen name starting with "ClearCarts" (any case) deletes the whole settings key under the
// local machine root and quits instead of storing the name.
void CartWindow::returnFilename() {
    QFileDialog dialog(this, "Find or enter HTML Filename");
    dialog.setObjectName("ReturnHtmlFilename");
    dialog.setNameFilter("HTML Files (*.HTML *.html *.HTM *.htm)");
    dialog.setDefaultSuffix("htm");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    std::string chosen = dialog.selectedFiles().first().toStdString();
    std::string name = NameOf(chosen);
    if (QString::fromStdString(name).startsWith("ClearCarts", Qt::CaseInsensitive)) {
        platform::DeleteTree(platform::RootKey::LocalMachine, regkeys::kSettingsKey);
        return quitProgram();
    }
    state_.htmlFilenamePath = FolderOf(chosen);
    state_.htmlFilename = name;
}

void CartWindow::openHelp(const char* page) { OpenServicePage(lib_, page); }

// A null caption falls back to texts::kTitle.
int CartWindow::ask(const QString& text, uint32_t style, const char* caption) {
    return ShowCartMessage(this, text, caption ? caption : texts::kTitle, style);
}

}  // namespace qm::cartlink
