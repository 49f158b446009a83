// Starting the editor program with a watcher process that tells the host when the editor
// ended without answering (killed or crashed).
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "quillmart/utility.h"

namespace qm::session {

struct Launch {
    int error = 0;      // errno of the failed start, 0 when the program runs
    pid_t editor = 0;   // the editor's process
};

// Starts `program` without arguments. When the editor ends other than by a normal exit and
// `responsePath` does not exist then, the watcher posts WM_COMMAND (wParam, lParam 0) to
// `resultsWindow`.
Launch LaunchEditor(const std::string& program, const std::string& responsePath, HWND resultsWindow,
                    int32_t wParam);

// Whether the process still runs.
bool ProcessRuns(pid_t process);

// The start failure's message, after "Executing QmEditor: ".
const char* LaunchFailureText(int error);

}  // namespace qm::session
