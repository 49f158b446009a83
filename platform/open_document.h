// Opening documents and web addresses with the desktop's opener (ShellExecute's "open" verb).
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "quillmart/utility.h"

namespace qm::platform {

// Windows' answers: above 32 is success; the failures the opener can report.
enum OpenResult : int {
    kOpenFileNotFound = 2,
    kOpenPathNotFound = 3,
    kOpenAccessDenied = 5,
    kOpenOutOfMemory = 8,
    kOpenBadFormat = 11,
    kOpenDone = 42,
};

struct OpenerState {
    QmOpenDocumentHook hook = nullptr;
    void* context = nullptr;
    std::vector<pid_t> running;  // openers still running when last looked at; reaped later
};

OpenerState& Openers();

// Opens `address` (a web address or a local file) through the host's hook, or with $QUILLMART_OPEN, run without a shell
// as `$QUILLMART_OPEN ADDRESS`, or else with xdg-open. Waits a few seconds for the opener to
// finish and answers kOpenDone or the failure code.
int OpenDocument(const std::string& address);

}  // namespace qm::platform
