// QuillmartEditor runs the window "ButtonEdit" through the dialog hook; without a hook it
// waits on a message window of its own for the editor's posted commands.
#include "session/modal_session.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "platform/dialog.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/message_window.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "session/clipboard_mode.h"
#include "session/editor_directory.h"
#include "session/editor_launch.h"
#include "session/host_session.h"
#include "session/session_state.h"

namespace qm::session {

namespace {

// This id is the one start timer that WM_TIMER handling expects.
constexpr uint32_t kStartTimer = 1;
// StartSession receives this id as wParam, and ButtonEditProcedure treats the same id as the
// command to collect results.
constexpr int32_t kResultsMessage = IDC_BUTTONEDIT_RESULTS;
// Editor names are cut to this many characters before being passed on.
constexpr size_t kEditorNameLimit = 15;

// The modal state lives in the session state, so ButtonEditProcedure, RunHeadless and the helpers
// all see the same record, handle and headless window.
ModalSession& Modal() { return Session().modal; }

// Without a hook, ending only sets flags: RunHeadless stops its loop on `ended` and returns
// `result`.
void EndModal(HWND dialog, int32_t result) {
    if (platform::Dialogs().hooked) return platform::EndDialog(dialog, result);
    Modal().headless.ended = true;
    Modal().headless.result = result;
}

void SetStartTimer(HWND dialog) {
    // With a hook, a real 200 ms timer is used; without one, the pending flag makes RunHeadless
    // send WM_TIMER itself right after init.
    if (platform::Dialogs().hooked) return platform::SetDialogTimer(dialog, kStartTimer, 200);
    Modal().headless.timerPending = true;
}

void KillStartTimer(HWND dialog) {
    if (platform::Dialogs().hooked) return platform::KillDialogTimer(dialog, kStartTimer);
    Modal().headless.timerPending = false;
}

// A record copied up to its `size`; pWindowTitle and what follows only when `size` reaches them.
tButtonEditor LocalCopy(const tButtonEditor* editor) {
    // The record is zero-initialised, so fields past the caller's `size` stay zero. A size of 0 or
    // less copies nothing.
    tButtonEditor local{};
    size_t size = editor->size > 0 ? static_cast<size_t>(editor->size) : 0;
    std::memcpy(&local, editor, std::min(size, sizeof local));
    // If the copy does not reach the end of pWindowTitle, both pointers are cleared, since they
    // may be only partly copied or absent.
    if (size < offsetof(tButtonEditor, pWindowTitle) + sizeof local.pWindowTitle) {
        local.pWindowTitle = nullptr;
        local.pHtmlFilenamePath = nullptr;
    }
    local.size = sizeof local;
    // The result fields start empty, so a result appears only if the session sets it.
    local.pUpdatedData = nullptr;
    local.dwUpdatedSize = 0;
    return local;
}

// The editor name as the session window passes it on; PowerWebTools' selection is widened
// over the blanks, "&nbsp;" and markers that follow it.
void PrepareEditorName(tButtonEditor* record) {
    std::string& name = Modal().editorName;
    // The name lives in the modal state, so the record's pEditorName pointer set at the end stays
    // valid while the session runs.
    name = record->pEditorName ? std::string(record->pEditorName).substr(0, kEditorNameLimit) : "None";
    // Any name starting with "PowerWebTools" is normalised to exactly that.
    if (name.rfind("PowerWebTools", 0) == 0) {
        name = "PowerWebTools";
        if (record->pData && record->dwSize) {
            // The data is measured with strlen, so widening never passes its first NUL. For "ab
            // &nbsp;<!-- QUILLMART -->x" with dwSize 2, end goes 2→3→9→27 and stops at "x".
            std::string_view data(record->pData, std::strlen(record->pData));
            size_t end = std::min<size_t>(record->dwSize, data.size());
            for (;;) {
                if (end < data.size() && data[end] == ' ') ++end;
                else if (data.substr(end, 6) == "&nbsp;") end += 6;
                else if (data.substr(end, 18) == "<!-- QUILLMART -->") end += 18;
                else break;
            }
            record->dwSize = static_cast<uint32_t>(end);
        }
    }
    record->pEditorName = name.c_str();
}

void StartFromWindow(HWND dialog) {
    ModalSession& modal = Modal();
    // StartSession returns the slot handle or -1; a failed start ends the window with 0.
    modal.handle = StartSession(modal.record, dialog, kResultsMessage);
    if (modal.handle < 0) EndModal(dialog, 0);
}

void TakeResultsIntoRecord(HWND dialog) {
    ModalSession& modal = Modal();
    // Only a result of 1 from CollectSessionResults, which means an update for the page, ends the
    // window with 1; clipboard results and cancels end it with 0.
    tEditorResults results{static_cast<int32_t>(sizeof results), modal.handle, nullptr, 0, modal.record->pEditorName};
    int32_t got = CollectSessionResults(&results);
    modal.record->pUpdatedData = results.pUpdatedData;
    modal.record->dwUpdatedSize = results.dwUpdatedSize;
    EndModal(dialog, got == 1 ? 1 : 0);
}

// Whether the session's editor is gone (or was never started).
bool EditorGone() {
    ModalSession& modal = Modal();
    // A handle outside the slots means no editor was started, so it counts as gone.
    if (modal.handle < 0 || modal.handle >= kSlotCount) return true;
    return !ProcessRuns(Session().slots[modal.handle].editorProcess);
}

// The window run without a hook: the start timer fires at once, posted commands arrive on a
// message window, and an editor that ended without a word ends the session as cancelled.
int32_t RunHeadless(tButtonEditor* record) {
    ModalWindow& window = Modal().headless;
    // The headless state is reset each run, so flags from an earlier run cannot end this one.
    window = ModalWindow{};
    window.handle = platform::CreateMessageWindow();
    if (!window.handle) {
        platform::ShowMessageBox(0, "The session window cannot be made: the session folder is not usable.",
                                 kLibraryCaption, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Init is called directly with the record as lParam, the same way a dialog would call it.
    ButtonEditProcedure(window.handle, WM_INITDIALOG, 0, reinterpret_cast<intptr_t>(record));
    // The start timer fires at once instead of after 200 ms, unless init already ended the window.
    if (!window.ended && window.timerPending) ButtonEditProcedure(window.handle, WM_TIMER, kStartTimer, 0);
    int quietLooks = 0;
    while (!window.ended) {
        platform::PostedMessage message;
        if (platform::WaitMessage(window.handle, 100, &message)) {
            quietLooks = 0;
            // WM_QUIT is mapped to the cancel command; posted messages other than WM_COMMAND and
            // WM_QUIT are ignored.
            uint32_t command = message.message == WM_QUIT ? uint32_t{IDC_BUTTONEDIT_CANCEL} : static_cast<uint32_t>(message.wParam);
            if (message.message == WM_COMMAND || message.message == WM_QUIT)
                ButtonEditProcedure(window.handle, WM_COMMAND, command, message.lParam);
        } else if (Modal().handle < 0 && !window.timerPending) {
            ButtonEditProcedure(window.handle, WM_COMMAND, IDCANCEL, 0);  // no type chosen, nobody to choose
        } else if (EditorGone() && ++quietLooks >= 2) {
            ButtonEditProcedure(window.handle, WM_COMMAND, kResultsMessage, 0);
        }
    }
    platform::DestroyMessageWindow(window.handle);
    return window.result;
}

void AskClipboardMode(const tButtonEditor& local) {
    int32_t mode = ReadClipboardMode();
    bool flag = (local.fFlags & BE_FLAG_CLIPBOARD) != 0;
    // Nothing changes when the clipboard flag agrees with whether the stored mode is on.
    if (flag == (mode != kClipboardOff)) return;
    if (!flag) {
        // When the flag is off but a clipboard mode is stored, the mode is turned off without
        // asking.
        StoreClipboardMode(kClipboardOff);
        return;
    }
    int answer = platform::ShowMessageBox(
        0, "Do you want to create hyper link code for text editors?  Answer No for HTML editors.",
        "Already editing button", MB_YESNO | MB_ICONQUESTION);
    // Yes stores text mode and No stores HTML mode; the choice is used later when results come
    // back.
    StoreClipboardMode(answer == IDYES ? kClipboardText : kClipboardHtml);
}

}  // namespace

int32_t RunModalSession(tButtonEditor* editor) {
    if (!editor) return 0;
    GetQmEditorDirectory(editor->pEditorName, "QuillmartEditor");
    tButtonEditor local = LocalCopy(editor);
    qm::TraceState& trace = qm::LibraryTrace();
    // Each modal run starts a fresh trace beside the settings store. Because the path is then no
    // longer "trace.log", MoveTraceForStart leaves it alone.
    trace.path = (std::filesystem::path(platform::RegistryPath()).parent_path() / "trace-doc.log").string();
    unlink(trace.path.c_str());
    AskClipboardMode(local);
    // The clipboard owner is taken once, from the window in front at the first run.
    if (!Session().clipboardOwner) Session().clipboardOwner = platform::GetForegroundWindow();
    // The modal state is saved, cleared for this run and restored afterwards, so an outer run's
    // state survives a nested one.
    ModalSession saved = Modal();
    Modal() = ModalSession{};
    int32_t result = platform::Dialogs().hooked
                         ? platform::RunDialog(0, "ButtonEdit", ButtonEditProcedure, reinterpret_cast<intptr_t>(&local))
                         : RunHeadless(&local);
    Modal() = saved;
    // Only a nonzero result copies the update back; the pointer refers to the slot's response kept
    // in the session state.
    if (result) {
        editor->pUpdatedData = local.pUpdatedData;
        editor->dwUpdatedSize = local.dwUpdatedSize;
    }
    return result;
}

int32_t ButtonEditProcedure(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ModalSession& modal = Modal();
    switch (message) {
    case WM_INITDIALOG:
        // The record arrives through lParam; the handle stays -1 until a start succeeds.
        modal.record = reinterpret_cast<tButtonEditor*>(lParam);
        modal.dialog = dialog;
        modal.handle = -1;
        if (!modal.record) {
            EndModal(dialog, 0);
            return 1;
        }
        PrepareEditorName(modal.record);
        SetStartTimer(dialog);
        WriteTraceF("win-dll-main ButtonEditProcedure, window title %s.",
                    modal.record->pWindowTitle ? modal.record->pWindowTitle : "(none)");
        return 1;
    case WM_TIMER:
        KillStartTimer(dialog);
        // The start happens only if the record already has a button type; otherwise it waits for
        // Add or Checkout.
        if (modal.record && modal.record->nButtonType >= 1) StartFromWindow(dialog);
        return 1;
    case WM_COMMAND:
        break;
    default:
        return 0;
    }
    if (!modal.record) return 0;
    switch (wParam) {
    case IDC_BUTTONEDIT_ADD:
    case IDC_BUTTONEDIT_CHECKOUT:
        // Add sets button type 1 and Checkout sets type 2, and either one starts the session.
        modal.record->nButtonType = wParam == IDC_BUTTONEDIT_ADD ? 1 : 2;
        StartFromWindow(dialog);
        return 1;
    case IDC_BUTTONEDIT_RESULTS: TakeResultsIntoRecord(dialog); return 1;
    case IDC_BUTTONEDIT_CANCEL:
        // CancelSession returns without ending anything for a handle of -1, so cancelling before a
        // start only ends the window.
        CancelSession(modal.handle);
        EndModal(dialog, 0);
        return 1;
    // OK ends with 1 without collecting anything, so the updated data stays as LocalCopy left it.
    case IDOK: EndModal(dialog, 1); return 1;
    case IDCANCEL: EndModal(dialog, 0); return 1;
    default: return 0;
    }
}

}  // namespace qm::session
