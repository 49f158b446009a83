// UltraEdit's tool slots: the free-slot rule, the three tools and their removal.
#include "desktop/ultraedit_tools.h"

#include "desktop/editing_software.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/top_level_windows.h"

namespace qm::desktop {

namespace {

constexpr int kSlots = 10;
constexpr const char* kTools = "Tools";

// For example, SlotKey("Tool Cmd", 3) gives "Tool Cmd3".
std::string SlotKey(const char* name, int slot) { return name + std::to_string(slot); }

bool IsFree(const platform::PrivateProfile& ini, int slot) {
    auto command = ini.Get(kTools, SlotKey("Tool Cmd", slot));
    auto winProg = ini.Get(kTools, SlotKey("WinProg", slot));
    // Both tests must hold, so a slot with WinProg "1" and no command is still taken.
    return (!command || command->empty()) && (!winProg || *winProg == "0");
}

struct Tool {
    const char* arguments;
    const char* menu;
};
constexpr Tool kInsertTool = {"/InsertButtons /UltraEdit %f /Line=%line% /Column=%col%",
                              "Insert Shopping Buttons"};
constexpr Tool kAddModifyTool = {"/AddModify /UltraEdit %f /Line=%line% /Column=%col%",
                                 "Add Modify Shopping"};
constexpr Tool kCheckoutTool = {"/Checkout /UltraEdit %f /Line=%line% /Column=%col%",
                                "Checkout Shopping"};

void WriteTool(platform::PrivateProfile& ini, int slot, const Tool& tool, const ToolLocations& where) {
    std::string program = platform::JoinPath(where.programFolder, "cartlink");
    ini.Set(kTools, SlotKey("Tool Cmd", slot),
            "\"\"" + program + "\" " + tool.arguments + "\"");
    ini.Set(kTools, SlotKey("Tool Menu", slot), std::string("\"") + tool.menu + "\"");
    ini.Set(kTools, SlotKey("Bitmap Path", slot), "\"" + where.iconFile + "\"");
    ini.Set(kTools, SlotKey("Save Active File", slot), "1");
    ini.Set(kTools, SlotKey("Capture", slot), "0");
}

std::string LoadError(platform::PrivateProfile::LoadResult result, const std::string& path) {
    switch (result) {
        case platform::PrivateProfile::LoadResult::TooLarge:
            return "The UltraEdit settings file " + path + " is too large to be changed.";
        case platform::PrivateProfile::LoadResult::Unreadable:
            return "The UltraEdit settings file " + path + " cannot be read.";
        // Any other load result gives empty text, which the caller reads as "no file error".
        default: return {};
    }
}

// Loads the settings file, lets `change` edit it and saves it when the change succeeded.
template <typename Change>
ToolsOutcome ChangeSettingsFile(Change change) {
    std::string path = platform::PrivateProfilePath(kUltraEditIni);
    platform::PrivateProfile ini;
    auto loaded = ini.Load(path);
    ToolsOutcome outcome;
    outcome.fileError = LoadError(loaded, path);
    // On a load failure `change` never runs, and the outcome keeps its default of kToolsFailed.
    if (!outcome.fileError.empty()) return outcome;
    outcome.result = change(ini);
    std::string error;
    // The file is saved only when the change reports kToolsDone; any other result leaves the file
    // on disk untouched.
    if (outcome.result == kToolsDone && !ini.Save(path, &error)) {
        outcome.result = kToolsFailed;
        outcome.fileError = "The UltraEdit settings file was not changed (" + error + ").";
    }
    return outcome;
}

}  // namespace

FreeSlots FindFreeSlots(const platform::PrivateProfile& ini) {
    FreeSlots free;
    // The slots are filled in order through these pointers, and the search stops once three are
    // found.
    int* next[] = {&free.first, &free.second, &free.third};
    size_t found = 0;
    for (int slot = 0; slot < kSlots && found < 3; ++slot)
        if (IsFree(ini, slot)) *next[found++] = slot;
    return free;
}

int WriteTools(platform::PrivateProfile& ini, const ToolLocations& where) {
    FreeSlots free = FindFreeSlots(ini);
    // With fewer than two free slots nothing is written to `ini`.
    if (free.first < 0 || free.second < 0) return kToolsFailed;
    if (free.third >= 0) {
        WriteTool(ini, free.first, kInsertTool, where);
        WriteTool(ini, free.second, kAddModifyTool, where);
        WriteTool(ini, free.third, kCheckoutTool, where);
    } else {
        // With only two slots free, the insert tool is the one left out.
        WriteTool(ini, free.first, kAddModifyTool, where);
        WriteTool(ini, free.second, kCheckoutTool, where);
    }
    return kToolsDone;
}

int ClearTools(platform::PrivateProfile& ini) {
    // The result stays failed unless at least one slot matched; "Capture" is not reset for the
    // cleared slots.
    int result = kToolsFailed;
    for (int slot = 0; slot < kSlots; ++slot) {
        auto command = ini.Get(kTools, SlotKey("Tool Cmd", slot));
        if (!command || !IsCartlinkUltraEditTool(*command)) continue;
        ini.Set(kTools, SlotKey("Tool Cmd", slot), "\"\"");
        ini.Set(kTools, SlotKey("Tool Menu", slot), "\"\"");
        ini.Set(kTools, SlotKey("Bitmap Path", slot), "\"\"");
        ini.Set(kTools, SlotKey("Save Active File", slot), "0");
        result = kToolsDone;
    }
    return result;
}

bool WaitForUltraEditToClose(uint32_t owner, const std::string& question, const std::string& caption) {
    // Each OK checks the window titles again, so the loop ends only when no title begins with
    // "UltraEdit-32" or the user cancels.
    while (platform::TopLevelWindowTitleBeginsWith("UltraEdit-32"))
        if (platform::ShowMessageBox(owner, question, caption, MB_OKCANCEL | MB_ICONEXCLAMATION) ==
            IDCANCEL)
            return false;
    return true;
}

ToolsOutcome InstallUltraEditTools(const ToolLocations& where) {
    return ChangeSettingsFile([&](platform::PrivateProfile& ini) { return WriteTools(ini, where); });
}

ToolsOutcome RemoveUltraEditTools() {
    return ChangeSettingsFile([](platform::PrivateProfile& ini) { return ClearTools(ini); });
}

}  // namespace qm::desktop
