// Modal dialogs of the library: run by the host's dialog hook, or without a window.
#include "platform/dialog.h"

#include <algorithm>

#include "platform/trace.h"

namespace qm::platform {

namespace {

// Shared by every function here and by QmSetDialogHook; `hooked` decides whether each call goes to
// the host or to the window-less path.
DialogState g_dialogs;

// A window-less dialog delivers at most this many messages, so that a procedure that never
// ends its dialog cannot hold the caller for ever.
constexpr int kMessageLimit = 10000;

// A linear search of the window-less dialogs now running. A handle not among them (one that has
// closed, or one the host made) gives nullptr, so the setters below do nothing for it.
WindowlessDialog* FindWindowless(HWND handle) {
    for (WindowlessDialog* dialog : g_dialogs.windowless)
        if (dialog->handle == handle) return dialog;
    return nullptr;
}

// The dialog lives in this stack frame, and its address is listed only while it runs. The pop_back
// at the end relies on nested dialogs that the procedure opened having removed themselves first.
// Handles count up from lastHandle, so the first dialog is 0x51001.
int32_t RunWindowless(const char* name, QmDialogProc procedure, intptr_t param) {
    WindowlessDialog dialog;
    dialog.handle = ++g_dialogs.lastHandle;
    dialog.name = name ? name : "";
    g_dialogs.windowless.push_back(&dialog);
    WriteTraceF("platform dialog %s opens without a window.", dialog.name.c_str());
    procedure(dialog.handle, WM_INITDIALOG, 0, param);
    // Each turn delivers one message: the oldest posted command, else a tick of the first timer
    // set. Timers stay set after they tick, so a procedure that never kills its timer keeps
    // getting ticks until kMessageLimit.
    for (int delivered = 0; !dialog.ended; ++delivered) {
        if (delivered == kMessageLimit) {
            WriteTraceF("platform dialog %s did not end; closed.", dialog.name.c_str());
            break;
        }
        if (!dialog.posted.empty()) {
            uint32_t command = dialog.posted.front();
            dialog.posted.pop_front();
            procedure(dialog.handle, WM_COMMAND, command, 0);
        } else if (!dialog.timers.empty()) {
            procedure(dialog.handle, WM_TIMER, dialog.timers.front(), 0);
        } else {
            // Nothing is pending and nobody can press a button: the dialog is cancelled.
            WriteTraceF("platform dialog %s waits for nothing; cancelled.", dialog.name.c_str());
            procedure(dialog.handle, WM_COMMAND, IDCANCEL, 0);
            // If the procedure does not end on IDCANCEL, nothing else could change, so the loop
            // stops and answers the result as it stands (0 unless EndDialog set it).
            if (!dialog.ended) break;
        }
    }
    g_dialogs.windowless.pop_back();
    WriteTraceF("platform dialog %s closed, result %d.", dialog.name.c_str(), dialog.result);
    return dialog.result;
}

}  // namespace

DialogState& Dialogs() { return g_dialogs; }

int32_t RunDialog(HWND owner, const char* name, QmDialogProc procedure, intptr_t param) {
    // The host runs the dialog only when a hook is installed and its table has `run`. Otherwise
    // `owner` plays no part.
    if (g_dialogs.hooked && g_dialogs.host.run)
        return g_dialogs.host.run(g_dialogs.context, owner, name, procedure, param);
    return RunWindowless(name, procedure, param);
}

void SetDialogItemText(HWND dialog, int32_t item, const std::string& text) {
    // Under a hook whose table lacks the member, the call does nothing; it does not fall back to
    // the trace.
    if (g_dialogs.hooked) {
        if (g_dialogs.host.setItemText) g_dialogs.host.setItemText(g_dialogs.context, dialog, item, text.c_str());
        return;
    }
    WindowlessDialog* windowless = FindWindowless(dialog);
    WriteTraceF("platform dialog %s, item %d: %s.", windowless ? windowless->name.c_str() : "?",
                item, text.c_str());
}

void SetDialogTimer(HWND dialog, uint32_t timer, uint32_t milliseconds) {
    if (g_dialogs.hooked) {
        if (g_dialogs.host.setTimer) g_dialogs.host.setTimer(g_dialogs.context, dialog, timer, milliseconds);
        return;
    }
    // Window-less timers have no period. Each id is kept once, so setting it again adds no second
    // tick, and it ticks whenever no command waits.
    if (WindowlessDialog* windowless = FindWindowless(dialog))
        if (std::find(windowless->timers.begin(), windowless->timers.end(), timer) == windowless->timers.end())
            windowless->timers.push_back(timer);
}

void KillDialogTimer(HWND dialog, uint32_t timer) {
    if (g_dialogs.hooked) {
        if (g_dialogs.host.killTimer) g_dialogs.host.killTimer(g_dialogs.context, dialog, timer);
        return;
    }
    if (WindowlessDialog* windowless = FindWindowless(dialog))
        std::erase(windowless->timers, timer);
}

void PostDialogCommand(HWND dialog, uint32_t command) {
    if (g_dialogs.hooked) {
        if (g_dialogs.host.postCommand) g_dialogs.host.postCommand(g_dialogs.context, dialog, command);
        return;
    }
    if (WindowlessDialog* windowless = FindWindowless(dialog)) windowless->posted.push_back(command);
}

void EndDialog(HWND dialog, int32_t result) {
    if (g_dialogs.hooked) {
        if (g_dialogs.host.endDialog) g_dialogs.host.endDialog(g_dialogs.context, dialog, result);
        return;
    }
    // Clearing `posted` drops the commands queued before the end, so RunWindowless leaves at its
    // next check without delivering them.
    if (WindowlessDialog* windowless = FindWindowless(dialog)) {
        windowless->ended = true;
        windowless->result = result;
        windowless->posted.clear();
    }
}

}  // namespace qm::platform

extern "C" QM_EXPORT void QmSetDialogHook(const QmDialogHost* host, void* ctx) {
    auto& dialogs = qm::platform::Dialogs();
    // A null host unhooks and resets the table and the context. The table is copied, so the caller
    // need not keep its own copy alive.
    dialogs.hooked = host != nullptr;
    dialogs.host = host ? *host : QmDialogHost{};
    dialogs.context = host ? ctx : nullptr;
}
