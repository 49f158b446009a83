// QuillmartEditorStart: choosing a slot, writing the session files, starting the editor and
// waiting (bounded) for its window.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/message_window.h"
#include "platform/session_folder.h"
#include "platform/trace.h"
#include "session/editor_directory.h"
#include "session/editor_launch.h"
#include "session/host_session.h"
#include "session/session_files.h"
#include "session/session_state.h"

namespace qm::session {

namespace {

bool SameFile(const char* a, const char* b) {
    if (!a || !b) return !a && !b;
    return std::strcmp(a, b) == 0;
}

void CloseSlot(int handle) { Session().slots[handle].open = false; }

// The user chose to close a running session: its editor is told to end as well, so that no
// editor is left working for a slot that another session takes over. The close waits (bounded)
// until that editor has ended: it holds the editor's one-instance lock until then, and a new
// editor started meanwhile would take itself for a second start and end at once.
void EndSlot(int handle) {
    HostSlot& slot = Session().slots[handle];
    slot.open = false;
    if (!slot.editorWindow) return;
    platform::PostMessage(slot.editorWindow, WM_QUIT, 0, 0);
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(kEditorEndWaitMs);
    while (ProcessRuns(slot.editorProcess) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The slot for a new session, or -1 after the duplicate question or when all four are busy.
int32_t ChooseSlot(const tButtonEditor* editor) {
    SessionState& state = Session();
    if (state.slotsInUse == 0) {
        state.slotsInUse = 1;
        return 0;
    }
    for (int i = 0; i < state.slotsInUse; ++i) {
        HostSlot& slot = state.slots[i];
        if (!slot.open) return i;
        if (slot.editor && SameFile(slot.editor->pHtmlFilename, editor->pHtmlFilename)) {
            std::string text = "A button is already being edited for file " +
                               std::string(editor->pHtmlFilename ? editor->pHtmlFilename : "(null)") +
                               ". Do you want to close it?";
            int answer = platform::ShowMessageBox(0, text, "Already editing button", MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer != IDNO) {
                EndSlot(i);
                return -1;
            }
            continue;
        }
        slot.response.clear();
    }
    if (state.slotsInUse >= kSlotCount) {
        platform::ShowMessageBox(0, "Out of processes for Qmeditor", kLibraryCaption, MB_OK);
        return -1;
    }
    return state.slotsInUse++;
}

// The trace moves beside the settings store on the first session of a host.
void MoveTraceForStart() {
    qm::TraceState& trace = qm::LibraryTrace();
    if (trace.path != "trace.log") return;
    std::filesystem::path data = std::filesystem::path(platform::RegistryPath()).parent_path();
    trace.path = (data / "trace-doc-start.log").string();
    unlink(trace.path.c_str());
}

// Ends when the foreground window changes (the editor's window is up) or the editor ended;
// polls with short, growing pauses, never more than the bound in all.
HWND WaitForEditorWindow(HWND before, pid_t editor) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(kEditorWindowWaitMs);
    auto pause = std::chrono::microseconds(200);
    while (Clock::now() < deadline) {
        HWND now = platform::GetForegroundWindow();
        if (now != before) return now;
        if (!ProcessRuns(editor)) return 0;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    return 0;
}

bool WriteDataFiles(int32_t handle, const std::string& record, std::string* problem) {
    auto newest = NewestHandlePath(problem);
    auto shared = SharedRecordPath(handle);
    return newest && shared && WriteSessionFile(*newest, std::to_string(handle)) &&
           WriteSessionFile(*shared, record);
}

int32_t StartInSlot(tButtonEditor* editor, int32_t handle, const std::string& folder, HWND resultsWindow,
                    int32_t wParam, HWND before) {
    std::string record;
    if (editor->fFlags & BE_FLAG_TEXT_LENGTH) editor->dwSize = editor->pData ? std::strlen(editor->pData) : 0;
    if (!PreprocessButtonData(editor, handle, resultsWindow, wParam, &record)) {
        CloseSlot(handle);
        return -1;
    }
    std::string problem;
    bool written = WriteDataFiles(handle, record, &problem);
    auto response = ResponsePath(handle);
    if (!written || !response) {
        platform::ShowMessageBox(0, problem.empty() ? "The session files cannot be written." : problem,
                                 "Cannot load QmEditor.", MB_OK | MB_ICONEXCLAMATION);
        CloseSlot(handle);
        return -1;
    }
    // The old answer goes before the editor starts, so a quick editor's answer is never lost.
    unlink(response->c_str());
    Launch launch = LaunchEditor(folder + kEditorProgram, *response, resultsWindow, wParam);
    if (launch.error != 0) {
        platform::ShowMessageBox(0, LaunchFailureText(launch.error), "Cannot load QmEditor.", MB_OK);
        CloseSlot(handle);
        return -1;
    }
    HostSlot& slot = Session().slots[handle];
    slot.editorProcess = launch.editor;
    slot.editorWindow = WaitForEditorWindow(before, launch.editor);
    WriteTraceF("win-dll-main QuillmartEditorStart, button %d, editor window %u.", handle, slot.editorWindow);
    return handle;
}

}  // namespace

int32_t StartSession(tButtonEditor* editor, HWND resultsWindow, int32_t wParam) {
    if (!editor) return -1;
    HWND before = platform::GetForegroundWindow();
    const char* savedData = editor->pData;
    uint32_t savedSize = editor->dwSize;
    std::string folder = GetQmEditorDirectory(editor->pEditorName, "QuillmartEditorStart");
    MoveTraceForStart();
    std::string program = folder + kEditorProgram;
    if (access(program.c_str(), F_OK) != 0) {
        platform::ShowMessageBox(0, "Quillmart Editor (Start), Cannot find " + program + ".", kLibraryCaption, MB_OK);
        return -1;
    }
    int32_t handle = ChooseSlot(editor);
    if (handle >= 0) handle = StartInSlot(editor, handle, folder, resultsWindow, wParam, before);
    editor->pData = savedData;
    editor->dwSize = savedSize;
    return handle;
}

bool SessionEditorRuns(int32_t handle) {
    return handle >= 0 && handle < kSlotCount && ProcessRuns(Session().slots[handle].editorProcess);
}

int32_t CancelSession(int32_t handle) {
    if (handle < 0 || handle >= kSlotCount) return 1;
    EndSlot(handle);
    return 1;
}

}  // namespace qm::session
