// Which HTML editors the shopping cart tools work with are on the machine (UltraEdit and
// Dreamweaver), whether their versions can take the tools, and whether the tools are installed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::desktop {

// Status of one editor in the table.
enum EditorStatus : int32_t {
    kEditorNotFound = 0,
    kEditorTooOld = 1,      // found, but a version too old for the tools (UltraEdit before 10.20)
    kEditorUsable = 2,      // found and usable, tools not installed
    kEditorInstalled = 3,   // tools installed
};

// The table of detected editing software, in the order of its fields.
struct EditingPrograms {
    int32_t reserved1 = 0;
    int32_t ultraEdit = kEditorNotFound;
    int32_t reserved2 = 0;
    int32_t dreamweaver = kEditorNotFound;
    std::string szDreamweaverPath;  // Dreamweaver's installation folder; empty for none
    std::string szDwExtensionPath;  // folder of the extension's object file, ending in "/"; empty for none
};

// UltraEdit's settings file, in the Windows folder.
inline constexpr const char* kUltraEditIni = "UEDIT32.INI";
// The extension's object file in szDwExtensionPath.
inline constexpr const char* kDwObjectFile = "Quillmart.js";

// Fills the one table of the program and returns it. May ask whether to turn Dreamweaver's
// reload of modified files on (through the message-box hook).
EditingPrograms* CheckForEditingSoftware();

// Whether a tool command starts the cart interface program for UltraEdit: "cartlink" (without
// regard to case) and later "/UltraEdit".
bool IsCartlinkUltraEditTool(std::string_view command);

}  // namespace qm::desktop
