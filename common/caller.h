// Who is calling the library: the program's code and names, its folder and version texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

struct CallerState {
    static constexpr size_t kNameLimit = 32;            // szCallingProgram, szPluginVersion
    static constexpr size_t kWindowsVersionLimit = 64;  // texts this long or longer are ignored
    int32_t code = 0;                                   // CALLING_PROGRAM_... / FRONT_PAGE ...
    std::string name;                                   // szCallingProgram
    std::string pluginVersion;                          // szPluginVersion
    std::string windowsVersion;
    std::string programPath;
    std::string localTracePath;                         // set by the first identification only
};

CallerState& Caller();
void ResetCaller();

// "CallingProgramNotDefined", "FrontPage", "InternetExplorer", "QuillmartEditor" by code.
std::string_view CallingProgramName(int32_t code);

}  // namespace qm
