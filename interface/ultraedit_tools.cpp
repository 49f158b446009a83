// The tool slots of "UEDIT32.INI" that start the cart link, emptied as the uninstaller does.
#include "interface/ultraedit_tools.h"

#include "desktop/editing_software.h"
#include "platform/private_profile.h"

namespace qm::cartlink {

// A file that does not load returns 0 with `error` untouched. Each slot whose Tool Cmd is a cart
// link tool gets its three keys set to a pair of quote marks and "Save Active File" set to 0. The
// file is saved once, only when a slot was cleared; a failed save returns 0.
int RemoveUltraEditTools(const std::string& iniPath, std::string& error) {
    platform::PrivateProfile profile;
    auto loaded = profile.Load(iniPath);
    if (loaded != platform::PrivateProfile::LoadResult::Loaded) return 0;
    int cleared = 0;
    for (int slot = 0; slot <= 9; ++slot) {
        std::string n = std::to_string(slot);
        auto command = profile.Get("Tools", "Tool Cmd" + n);
        if (!command || !desktop::IsCartlinkUltraEditTool(*command)) continue;
        for (const char* key : {"Tool Cmd", "Tool Menu", "Bitmap Path"}) profile.Set("Tools", key + n, "\"\"");
        profile.Set("Tools", "Save Active File" + n, "0");
        cleared = 1;
    }
    if (cleared && !profile.Save(iniPath, &error)) return 0;
    return cleared;
}

}  // namespace qm::cartlink
