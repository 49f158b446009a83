// The cart link's program state: one record, owned by the main window.
#pragma once

#include <cstdint>
#include <string>

#include "interface/command_line.h"
#include "interface/page_file.h"
#include "quillmart/utility.h"

namespace qm::cartlink {

// Commands of the menus and of posted messages.
enum Command : int32_t {
    kCmdExit = 1010,
    kCmdAddModify = 2001,
    kCmdCheckout = 2002,
    kCmdSessionDone = 2003,
    kCmdCancel = 2004,
    kCmdTextOutput = 3001,
    kCmdHtmlOutput = 3002,
    kCmdReturnFilename = 3003,
    kCmdAllowPopUp = 3004,
    kCmdPlugins = 3005,
    kCmdProcessCommandLine = 3006,
    kCmdOnlineHelp = 5001,
    kCmdUltraEditHelp = 5002,
    kCmdDreamweaverHelp = 5003,
    kCmdAbout = 5099,
};

inline constexpr uint32_t kInitialFlags = BE_FLAG_CLIPBOARD | BE_FLAG_NO_POPUP;

struct CartState {
    std::string programFolder;   // ends in "/"
    std::string installProgram;  // programFolder + "addinsetup"
    std::string dataFolder;      // the shipped files: P/share/quillmart/, ending in "/"
    int32_t callingProgram = kNoCaller;
    bool quitAfterProcess = false;
    uint32_t flags = kInitialFlags;
    bool popUpsAllowed = false;  // the menu item's check mark
    bool editorBusy = false;
    int32_t clipboardMode = 0;
    std::string editorName = "Clipboard";
    std::string linkFilename;    // the page file named on the command line
    std::string fileData;        // its whole content
    bool hasFileData = false;
    PageStamp pageStamp;         // the page as read, to see a later change
    std::string htmlFilenamePath;
    std::string htmlFilename;
    std::string processingMessage;
    int32_t sessionHandle = -1;
    tButtonEditor editor{};
    tEditorResults results{};
};

}  // namespace qm::cartlink
