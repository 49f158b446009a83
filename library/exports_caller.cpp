// Exports that register the calling program and switch tracing.
#include "library/caller_identity.h"
#include "library/export_guard.h"
#include "quillmart/utility.h"

// The fifth argument is ignored. The reply is "Success" unless identification throws, in which
// case it is "Error|Unknown error".
extern "C" QM_EXPORT BSTR BstrCallingProgram(const char* pCallingProgram, const char* pProgramPath,
                                             const char* pPluginVersion,
                                             const char* pWindowsVersion, const char* /*pUnused*/) {
    return qm::GuardedBstr("BstrCallingProgram", [&] {
        qm::IdentifyCaller(pCallingProgram, pProgramPath, pPluginVersion, pWindowsVersion);
        return std::string("Success");
    });
}

// Tracing stays on for the rest of the process once switched on; the reply is always "Success"
// unless the switch throws.
extern "C" QM_EXPORT BSTR BstrTraceMode(void) {
    return qm::GuardedBstr("BstrTraceMode", [] {
        qm::SwitchTraceOn();
        return std::string("Success");
    });
}
