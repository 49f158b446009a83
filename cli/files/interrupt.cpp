// Ctrl-C and SIGTERM while pages are written: the temporary file is removed, the pages done
// are named, and the tool exits 128 + the signal number.
#include "cli/files/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace qm::cli {

namespace {

// Everything the handler reads lives in fixed buffers, changed only with the signals held.
struct InterruptState {
    char temporary[4096] = {};
    char done[8192] = {};  // "quillmart: interrupted; done: a, b\n" is built from this
    size_t doneLength = 0;
    bool doneCut = false;
    bool installed = false;
};

InterruptState g_interrupt;

void WriteText(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void OnSignal(int signal) {
    if (g_interrupt.temporary[0]) ::unlink(g_interrupt.temporary);
    WriteText("\nquillmart: interrupted; ");
    if (g_interrupt.doneLength == 0) {
        WriteText("no page was changed\n");
    } else {
        WriteText("pages done: ");
        WriteText(g_interrupt.done);
        WriteText(g_interrupt.doneCut ? ", ...\n" : "\n");
        WriteText("quillmart: the other pages are as they were\n");
    }
    ::_exit(128 + signal);
}

sigset_t Handled() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void InstallInterruptHandlers() {
    if (g_interrupt.installed) return;
    g_interrupt.installed = true;
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    action.sa_mask = Handled();
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

HoldInterrupts::HoldInterrupts() {
    sigset_t set = Handled();
    ::sigprocmask(SIG_BLOCK, &set, &before_);
}

HoldInterrupts::~HoldInterrupts() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

void SetTemporaryFile(const std::string& path) {
    HoldInterrupts hold;
    size_t length = std::min(path.size(), sizeof g_interrupt.temporary - 1);
    std::memcpy(g_interrupt.temporary, path.data(), length);
    g_interrupt.temporary[length] = '\0';
}

void NotePageDone(const std::string& page) {
    HoldInterrupts hold;
    InterruptState& state = g_interrupt;
    std::string entry = (state.doneLength ? ", " : "") + page;
    if (state.doneLength + entry.size() + 1 > sizeof state.done) {
        state.doneCut = true;
        return;
    }
    std::memcpy(state.done + state.doneLength, entry.data(), entry.size());
    state.doneLength += entry.size();
    state.done[state.doneLength] = '\0';
}

}  // namespace qm::cli
