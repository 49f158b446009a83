// The shopping cart tools in UltraEdit's settings file: finding free tool slots, writing the
// tools and removing them. Every change to the file is saved at once, so the tools of one
// installation are all written or the file stays as it was.
#pragma once

#include <cstdint>
#include <string>

#include "platform/private_profile.h"

namespace qm::desktop {

// Results of installing and removing, as the programs report them.
enum ToolsResult : int { kToolsDone = 0, kToolsAbandoned = 1, kToolsFailed = 2 };

struct ToolsOutcome {
    int result = kToolsFailed;
    // Why the settings file could not be read or written; empty when the file was not the cause.
    std::string fileError;
};

// The first three free slots of the ten, -1 where there is none. A slot is free when its
// command is empty or absent and its "WinProg" is "0" or absent.
struct FreeSlots {
    int first = -1, second = -1, third = -1;
};
FreeSlots FindFreeSlots(const platform::PrivateProfile& ini);

// Where the tools point: the folder of the cart interface program and the icon file.
struct ToolLocations {
    std::string programFolder;  // holds "cartlink"
    std::string iconFile;       // full path of "qmicon_32_color.ico"
};

// Writes the tools into `ini` (in memory): insert, add/modify and checkout when three slots are
// free, add/modify and checkout when two are; kToolsFailed when fewer are.
int WriteTools(platform::PrivateProfile& ini, const ToolLocations& where);
// Empties the slots whose command starts cartlink for UltraEdit; kToolsDone when one was.
int ClearTools(platform::PrivateProfile& ini);

// Waits while an UltraEdit window is open, asking `question` (OK and Cancel) with `caption`.
// False when the user cancelled.
bool WaitForUltraEditToClose(uint32_t owner, const std::string& question, const std::string& caption);

// Reads, changes and saves "UEDIT32.INI" in the Windows folder. Neither waits for UltraEdit.
ToolsOutcome InstallUltraEditTools(const ToolLocations& where);
ToolsOutcome RemoveUltraEditTools();

}  // namespace qm::desktop
