// Modal dialogs of the library: run by the host's dialog hook, or without a window, their
// texts going to the trace.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "quillmart/utility.h"

namespace qm::platform {

// A dialog run without a window: its posted commands and timers, in the order Windows
// delivers them (posted messages before timer ticks).
struct WindowlessDialog {
    HWND handle = 0;
    std::string name;
    std::deque<uint32_t> posted;
    std::vector<uint32_t> timers;
    bool ended = false;
    int32_t result = 0;
};

struct DialogState {
    QmDialogHost host{};
    void* context = nullptr;
    bool hooked = false;
    std::vector<WindowlessDialog*> windowless;  // running, innermost last
    HWND lastHandle = 0x51000;
};

DialogState& Dialogs();

// Runs the named dialog modally with `procedure`, which gets WM_INITDIALOG with `param`;
// answers the result given to EndDialog.
int32_t RunDialog(HWND owner, const char* name, QmDialogProc procedure, intptr_t param);

// What a dialog procedure does to its window.
void SetDialogItemText(HWND dialog, int32_t item, const std::string& text);
void SetDialogTimer(HWND dialog, uint32_t timer, uint32_t milliseconds);
void KillDialogTimer(HWND dialog, uint32_t timer);
void PostDialogCommand(HWND dialog, uint32_t command);
void EndDialog(HWND dialog, int32_t result);

}  // namespace qm::platform
