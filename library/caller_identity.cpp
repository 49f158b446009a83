// Identification of the calling program and the trace switch, as the exports perform them.
#include "library/caller_identity.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/caller.h"
#include "common/settings_snapshot.h"
#include "platform/trace.h"
#include "platform/environment.h"
#include "quillmart/utility.h"

namespace qm {

namespace {

bool Present(const char* text) { return text && *text; }

// The code a name stands for, or the current code for a name that means nothing here.
int32_t CodeForName(const char* name, int32_t current) {
    int32_t code = current;
    if (std::strncmp(name, "FrontPage", 9) == 0) code = FRONT_PAGE;
    if (std::strcmp(name, "InternetExplorer") == 0) code = INTERNET_EXPLORER;
    if (std::strcmp(name, "QuillmartEditor") == 0) code = QUILLMART_EDITOR;
    return code;
}

// A new trace file starts with the snapshot of the stored settings taken so far.
void TraceRegistryData() {
    for (const RegistryDataEntry& entry : SettingsSnapshot().entries) WriteTrace(entry.text);
}

// The first identification moves the trace next to the calling program.
void SetUpLocalTrace(const char* programPath) {
    CallerState& caller = Caller();
    if (!caller.localTracePath.empty()) return;
    caller.localTracePath = platform::JoinPath(programPath ? programPath : "", "trace.log");
    TraceState& trace = LibraryTrace();
    if (caller.localTracePath == trace.path) return;
    trace.path = caller.localTracePath;
    if (trace.on) std::remove(trace.path.c_str());  // a fresh log for this session
    TraceRegistryData();
}

}  // namespace

void IdentifyCaller(const char* callingProgram, const char* programPath,
                    const char* pluginVersion, const char* windowsVersion) {
    CallerState& caller = Caller();
    if (Present(pluginVersion))
        caller.pluginVersion = std::string_view(pluginVersion).substr(0, CallerState::kNameLimit);
    if (Present(callingProgram))
        caller.name = std::string_view(callingProgram).substr(0, CallerState::kNameLimit);
    if (windowsVersion && std::strlen(windowsVersion) < CallerState::kWindowsVersionLimit)
        caller.windowsVersion = windowsVersion;
    SetUpLocalTrace(programPath);
    caller.programPath = programPath ? programPath : "";
    if (callingProgram) caller.code = CodeForName(callingProgram, caller.code);
    WriteTraceF("win-dll-main BstrCallingProgram, pCallingProgram %s, nCallingProgram %d, "
                "szPluginVersion %s, pProgramPath %s, szWindowsVersion %s.",
                callingProgram ? callingProgram : "(null)", caller.code,
                caller.pluginVersion.c_str(), caller.programPath.c_str(),
                caller.windowsVersion.c_str());
}

void SwitchTraceOn() { LibraryTrace().on = true; }

}  // namespace qm
