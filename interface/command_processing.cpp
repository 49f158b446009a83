// Command 3006: taking a command line (or argument file) and acting on it.
#include <QAction>

#include "interface/argument_files.h"
#include "interface/cart_window.h"
#include "interface/cursor_offset.h"
#include "interface/single_instance.h"
#include "interface/window_texts.h"
#include "platform/environment.h"
#include "desktop/ultraedit_tools.h"

namespace qm::cartlink {
namespace {

// Fills the message's single %1 placeholder with the value, which is converted with
// QString::fromStdString.
QString Arg(const char* text, const std::string& value) {
    return QString::fromLatin1(text).arg(QString::fromStdString(value));
}

}  // namespace

// Does nothing, and leaves the window as it is, when no command line was stored for it. The
// argument file is applied to the CommandLine first and the command line second, so both write
// into the same fields.
void CartWindow::processCommandLine() {
    std::string commandLine = instance_.TakeCommandLine();
    if (commandLine.empty()) return;
    showNormal();
    raise();
    activateWindow();
    // A running session is cancelled before the question is asked. Answering No therefore leaves
    // no session running and the previous page's state in place.
    if (state_.editorBusy) {
        cancelSession();
        if (ask(texts::kAbandonPrevious, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    }
    // Clears the previous page so that a command line without a file name cannot reuse it. The
    // pop-up choice is reset both in the state and in the menu's check mark.
    state_.linkFilename.clear();
    state_.fileData.clear();
    state_.hasFileData = false;
    state_.popUpsAllowed = false;
    actions_[kCmdAllowPopUp]->setChecked(false);
    CommandLine cl;
    ArgumentFileOutcome arguments = TakeArgumentFile(ArgumentFolders(state_.programFolder), commandLine);
    // The oversized file stops all processing once the user has been told. The (void) cast lets
    // this void method return the call.
    if (arguments.tooLarge) return (void)ask(Arg("The argument file %1 is larger than 1000 bytes and was not used.", arguments.path), MB_OK | MB_ICONEXCLAMATION);
    if (arguments.used) ParseArgumentFile(arguments.text, cl);
    ParseCommandLine(commandLine, cl);
    // Only the first file name is read. readPageFile sets linkFilename even when reading fails,
    // which later steps use to tell "no file named" from "file named but empty or unreadable".
    if (!cl.files.empty()) readPageFile(cl.files[0]);
    // Each switch acts only on the exact value compared here, and each one ends by refreshing
    // editing_ from the desktop check.
    if (cl.install == "UltraEdit") editing_ = *desktop::CheckForEditingSoftware();
    if (cl.uninstall == "UltraEdit") uninstallUltraEdit();
    // A false result from applyCaller ends the program before any set-up, insertion or session.
    if (!applyCaller(cl)) return quitProgram();
    // Set-up and insertion do their work and then end the program; no session is started for them.
    if (cl.setup || cl.insertButton) {
        insertButton(cl);
        return quitProgram();
    }
    if (cl.alwaysOnTop) startFocusWatcher();
    startFromCommandLine(cl);
}

// The stamp is taken before the read, so that later change checks compare against the file as it
// was read. On a failed read, fileData and hasFileData keep the cleared values from
// processCommandLine.
void CartWindow::readPageFile(const std::string& path) {
    state_.linkFilename = path;
    state_.pageStamp = StampOf(path);
    auto text = ReadWholeFile(path);
    if (!text) return;
    state_.fileData = std::move(*text);
    state_.hasFileData = !state_.fileData.empty();
}

// Step 7: the caller's name, clipboard mode and cursor; false when the program must end.
bool CartWindow::applyCaller(const CommandLine& cl) {
    state_.callingProgram = cl.caller;
    state_.quitAfterProcess = cl.quitAfterProcess;
    switch (cl.caller) {
    case kEwe:
        state_.editorName = "EWE";
        setMessage(texts::kEwe);
        setClipboardMode("HTML");
        return true;
    case kFrontPage:
        state_.editorName = "FrontPage";
        setClipboardMode("TEXT");
        return true;
    case kUltraEdit:
        return checkUltraEdit(cl);
    case kDreamweaver:
        setMessage(texts::kDreamweaver);
        // A caller of this kind without a page file is refused, except for the set-up.
        if (state_.linkFilename.empty() && !cl.setup) {
            ask(texts::kDreamweaverNeedsFile, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        state_.editorName = "Dreamweaver";
        if (lib_.clipboardMode) lib_.clipboardMode("OFF");
        state_.editor.dwStartOfSelectedText = cl.selectionStart;
        state_.editor.dwCursorOffset = cl.selectionEnd;
        return true;
    // Without a known caller, the selection comes straight from the Offset switch values.
    default:
        state_.editor.dwStartOfSelectedText = cl.selectionStart;
        state_.editor.dwCursorOffset = cl.selectionEnd;
        return true;
    }
}

bool CartWindow::checkUltraEdit(const CommandLine& cl) {
    state_.editorName = "UltraEdit";
    setMessage(texts::kUltraEdit);
    if (!state_.hasFileData || !cl.hasLine || !cl.hasColumn || cl.line < 1 || cl.column < 1) {
        if (state_.hasFileData) ask(texts::kCursorUnknown, MB_OK | MB_ICONEXCLAMATION);
        else if (!state_.linkFilename.empty()) ask(Arg(texts::kNoDataInFile, state_.linkFilename), MB_OK | MB_ICONEXCLAMATION);
        else ask(texts::kNoFilename, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    size_t offset = LineColumnToOffset(state_.fileData, cl.line, cl.column);
    state_.editor.dwCursorOffset = uint32_t(offset);
    state_.editor.dwStartOfSelectedText = uint32_t(offset);
    if (lib_.clipboardMode) lib_.clipboardMode("OFF");
    return true;
}

// Step 10: the page's name and folder, the flags, and the session.
void CartWindow::startFromCommandLine(const CommandLine& cl) {
    // For these two callers the name and folder come from the page file, so a Filename switch
    // given with them is refused.
    bool fromFile = state_.callingProgram == kUltraEdit || state_.callingProgram == kDreamweaver;
    if (fromFile) {
        if (cl.hasFilenameSwitch || state_.linkFilename.empty()) {
            ask(Arg(texts::kNoFilenameFor, state_.editorName), MB_OK | MB_ICONEXCLAMATION);
            return quitProgram();
        }
        // For example, "/site/page.htm" gives the folder "/site" and the name "page.htm".
        state_.htmlFilenamePath = FolderOf(state_.linkFilename);
        state_.htmlFilename = NameOf(state_.linkFilename);
    } else if (cl.hasFilenameSwitch) {
        state_.htmlFilename = cl.filenameSwitch;
    }
    // The flags are rebuilt from zero on every command line: the clipboard flag only without a
    // caller, no pop-ups unless they are allowed, and plain text for the kEwe and kFrontPage
    // callers.
    state_.flags = 0;
    if (state_.callingProgram == kNoCaller) state_.flags |= BE_FLAG_CLIPBOARD;
    if (!cl.allowPopUp) state_.flags |= BE_FLAG_NO_POPUP;
    if (state_.callingProgram == kEwe || state_.callingProgram == kFrontPage) state_.flags |= BE_FLAG_PLAIN_TEXT;
    state_.popUpsAllowed = cl.allowPopUp;
    actions_[kCmdAllowPopUp]->setChecked(cl.allowPopUp);
    // pData points into state_.fileData, so fileData must not change while the session reads it.
    state_.editor.pData = state_.hasFileData ? state_.fileData.data() : nullptr;
    state_.editor.dwSize = uint32_t(state_.fileData.size());
    // A session starts only for button types 1 and 2; the c_str pointers stay valid only while
    // those strings are left unchanged. Any other type just minimizes the window.
    if (cl.buttonType == 1 || cl.buttonType == 2) {
        state_.editor.pHtmlFilename = state_.htmlFilename.empty() ? nullptr : state_.htmlFilename.c_str();
        state_.editor.pHtmlFilenamePath = state_.htmlFilenamePath.c_str();
        startSession(cl.buttonType);
    }
    showMinimized();
}

// Acts only when the check found the tools installed. When the wait returns false, nothing is
// removed. A file error is shown, but the check is refreshed anyway.
void CartWindow::uninstallUltraEdit() {
    if (editing_.ultraEdit != desktop::kEditorInstalled) return;
    if (!desktop::WaitForUltraEditToClose(windowId_, texts::kUltraEditOpen, texts::kTitle)) return;
    desktop::ToolsOutcome outcome = desktop::RemoveUltraEditTools();
    if (!outcome.fileError.empty()) ask(QString::fromStdString(outcome.fileError), MB_OK | MB_ICONEXCLAMATION);
    editing_ = *desktop::CheckForEditingSoftware();
}

}  // namespace qm::cartlink
