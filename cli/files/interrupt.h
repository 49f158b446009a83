// Ctrl-C and SIGTERM while pages are written: the temporary file being written is removed, the
// pages done so far are named, and the tool exits 130 (SIGINT) or 143 (SIGTERM). Every page is
// then as it was or completely rewritten, since pages are only ever renamed into place.
#pragma once

#include <signal.h>

#include <string>

namespace qm::cli {

// Installs the handlers for SIGINT and SIGTERM (once per run).
void InstallInterruptHandlers();

// The temporary file being written now (removed when interrupted); empty: none.
void SetTemporaryFile(const std::string& path);
// Adds a page to the pages the interrupted message names as done.
void NotePageDone(const std::string& page);

// Holds SIGINT and SIGTERM back while alive: used around steps that must finish as a whole
// (the library writing a backup); a signal that came meanwhile is handled when it ends.
class HoldInterrupts {
public:
    HoldInterrupts();
    ~HoldInterrupts();
    HoldInterrupts(const HoldInterrupts&) = delete;
    HoldInterrupts& operator=(const HoldInterrupts&) = delete;

private:
    sigset_t before_;
};

}  // namespace qm::cli
