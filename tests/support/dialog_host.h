// A scripted dialog host for tests: runs a library dialog as a window would, records the
// texts its items show, and can press Cancel after the dialog opens.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "quillmart/utility.h"

namespace qm::test {

// The constructor routes each host callback back to this object through the context pointer, and
// the destructor installs a null host, so dialogs reach this object only while it lives.
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(void (*install)(const QmDialogHost*, void*) = &QmSetDialogHook)
        : install_(install) {
        QmDialogHost host{&Run, &SetItemText, &SetTimer, &KillTimer, &PostCommand, &EndDialog};
        install_(&host, this);
    }
    ~ScriptedDialogs() { install_(nullptr, nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void CancelAtOnce() { cancel_ = true; }
    // "name" of each dialog run, then "item: text" of every text shown, in order.
    const std::vector<std::string>& Log() const { return log_; }
    int32_t LastResult() const { return result_; }

private:
    static ScriptedDialogs& Self(void* context) { return *static_cast<ScriptedDialogs*>(context); }

    // Runs a whole dialog synchronously inside the call, so the library's dialog code sees it
    // return only after the dialog is over.
    static int32_t Run(void* context, HWND, const char* name, QmDialogProc proc, intptr_t param) {
        ScriptedDialogs& self = Self(context);
        self.log_.push_back(name);
        self.ended_ = false;
        const HWND dialog = 77;
        proc(dialog, WM_INITDIALOG, 0, param);
        // Cancel arrives right after WM_INITDIALOG, before any posted command or timer is
        // delivered.
        if (self.cancel_) proc(dialog, WM_COMMAND, IDCANCEL, 0);
        // Posted commands go first, oldest first; only when none is queued does the first timer
        // fire. The loop ends on EndDialog, when nothing is pending, or after 1000 steps, so a
        // timer that is never killed cannot hang a test.
        for (int guard = 0; !self.ended_ && guard < 1000; ++guard) {
            if (!self.posted_.empty()) {
                uint32_t command = self.posted_.front();
                self.posted_.pop_front();
                proc(dialog, WM_COMMAND, command, 0);
            } else if (!self.timers_.empty()) {
                // The timer stays in the list, so it fires again on each pass until KillTimer or
                // EndDialog removes it.
                proc(dialog, WM_TIMER, self.timers_.front(), 0);
            } else {
                break;
            }
        }
        // If this dialog never called EndDialog, this still holds the previous dialog's result, or
        // -1 when none has ended yet.
        return self.result_;
    }
    static void SetItemText(void* context, HWND, int32_t item, const char* text) {
        Self(context).log_.push_back(std::to_string(item) + ": " + text);
    }
    static void SetTimer(void* context, HWND, uint32_t timer, uint32_t) { Self(context).timers_.push_back(timer); }
    static void KillTimer(void* context, HWND, uint32_t timer) {
        auto& timers = Self(context).timers_;
        // Removes every entry with this id, so a timer set twice is gone after one KillTimer.
        std::erase(timers, timer);
    }
    static void PostCommand(void* context, HWND, uint32_t command) {
        // Commands posted after EndDialog are dropped, so they cannot leak into the next Run.
        if (!Self(context).ended_) Self(context).posted_.push_back(command);
    }
    static void EndDialog(void* context, HWND, int32_t result) {
        ScriptedDialogs& self = Self(context);
        self.ended_ = true;
        self.result_ = result;
        // Emptying both queues keeps the next Run from seeing this dialog's commands or timers.
        self.posted_.clear();
        self.timers_.clear();
    }

    void (*install_)(const QmDialogHost*, void*);
    bool cancel_ = false;
    bool ended_ = false;
    int32_t result_ = -1;
    std::deque<uint32_t> posted_;
    std::vector<uint32_t> timers_;
    std::vector<std::string> log_;
};

}  // namespace qm::test
