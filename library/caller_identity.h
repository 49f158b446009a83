// Identification of the calling program and the trace switch, as the exports perform them.
#pragma once

#include <string>

namespace qm {

// Records the caller's name, folder and versions; the first call moves the trace next to the
// caller and starts it with the snapshot of the stored settings taken so far.
void IdentifyCaller(const char* callingProgram, const char* programPath,
                    const char* pluginVersion, const char* windowsVersion);

// Switches the library's trace on for the rest of the process.
void SwitchTraceOn();

}  // namespace qm
