// Who is calling the library: the program's code and names, its folder and version texts.
#include "common/caller.h"

namespace qm {

namespace {
CallerState g_caller;
constexpr std::string_view kNames[] = {"CallingProgramNotDefined", "FrontPage", "InternetExplorer",
                                       "QuillmartEditor"};
}  // namespace

CallerState& Caller() { return g_caller; }
void ResetCaller() { g_caller = CallerState{}; }

std::string_view CallingProgramName(int32_t code) {
    if (code < 0 || code >= static_cast<int32_t>(std::size(kNames))) return kNames[0];
    return kNames[code];
}

}  // namespace qm
