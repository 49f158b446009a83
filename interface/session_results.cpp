// Command 2003: the session's end; the new page written back whole, never silently over a
// page the user changed meanwhile.
#include <QAction>

#include "interface/cart_window.h"
#include "interface/window_texts.h"

namespace qm::cartlink {
namespace {

// Fills the %1 placeholder of a Latin-1 message text with the value. For example, kCannotWrite
// with "shop.html" gives "Cannot write shop.html.".
QString Arg(const char* text, const std::string& value) {
    return QString::fromLatin1(text).arg(QString::fromStdString(value));
}

}  // namespace

// Returns at once when no editor session is marked busy, so a late or repeated message changes
// nothing. lParam 1 fetches the results through the library, keyed by the session handle and
// editor name. The page is written back only when that call returns 1, data came back and a link
// file is known. lParam -1 asks about pop-ups instead. In every case the session is then cancelled
// and ended.
void CartWindow::sessionDone(int32_t lParam) {
    if (!state_.editorBusy) return;
    if (lParam == 1 && lib_.results) {
        // The record is cleared and its size field filled before the call, so no value from an
        // earlier session carries over.
        state_.results = {};
        state_.results.size = sizeof(tEditorResults);
        state_.results.nButtonNumber = state_.sessionHandle;
        state_.results.pEditorName = state_.editorName.c_str();
        if (lib_.results(&state_.results) == 1 && state_.results.pUpdatedData && !state_.linkFilename.empty())
            writeResult(std::string(state_.results.pUpdatedData, state_.results.dwUpdatedSize));
        state_.sessionHandle = -1;
    } else if (lParam == -1) {
        popUpsRefused();
    }
    cancelSession();
    endSession();
}

void CartWindow::endSession() {
    // A pending quit takes the place of clearing the busy flag and menus.
    if (state_.quitAfterProcess) return quitProgram();
    state_.editorBusy = false;
    setSessionMenus(false);
}

// Asks before replacing a page that changed or went away since it was read; true to go on.
bool CartWindow::confirmPageUnchanged() {
    // Compares the page's stamp now with the stamp recorded when it was read. A missing file gets
    // the "deleted" question, and any other difference gets the "changed" question.
    PageStamp now = StampOf(state_.linkFilename);
    if (SameStamp(now, state_.pageStamp)) return true;
    const char* question = now.exists ? texts::kPageChanged : texts::kPageDeleted;
    return ask(Arg(question, state_.linkFilename), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CartWindow::writeResult(const std::string& result) {
    if (!confirmPageUnchanged()) return;
    if (ReplaceFile(state_.linkFilename, result) != WriteOutcome::Written) {
        ask(Arg(texts::kCannotWrite, state_.linkFilename), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The stamp is refreshed after a successful write, so a later result is compared with the page
    // just written rather than the one first read.
    state_.pageStamp = StampOf(state_.linkFilename);
    // Only the kEwe caller gets a companion file.
    if (state_.callingProgram == kEwe) writeCompanion(result);
}

void CartWindow::writeCompanion(const std::string& result) {
    auto content = CompanionContent(result);
    // When no companion content can be derived from the result, nothing is written and nothing is
    // shown.
    if (!content) return;
    std::string path = CompanionPath(state_.linkFilename);
    if (ReplaceFile(path, *content) != WriteOutcome::Written)
        ask(Arg(texts::kCannotWrite, path), MB_OK | MB_ICONEXCLAMATION);
}

void CartWindow::popUpsRefused() {
    // Answering No leaves the flags untouched. The second question only decides whether the help
    // page opens; any Yes here allows pop-ups.
    if (ask(texts::kAllowPopUps, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (ask(texts::kJavascriptError, MB_YESNO | MB_ICONQUESTION) == IDYES) openHelp("peUsersGuide.html#AllowPopUp");
    state_.flags &= ~uint32_t(BE_FLAG_NO_POPUP);
    state_.popUpsAllowed = true;
    // The menu's check mark is set so it matches the flag just cleared.
    actions_[kCmdAllowPopUp]->setChecked(true);
}

}  // namespace qm::cartlink
