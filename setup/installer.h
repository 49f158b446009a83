// The installer's actions, without windows: installing and removing the tools of UltraEdit and
// Dreamweaver from the menu or the command line. Questions and messages go through the
// message-box hook; the window shows the state kept here.
#pragma once

#include <cstdint>
#include <string>

#include "desktop/editing_software.h"
#include "setup/command_line.h"

namespace qm::setup {

enum EditorCode : int { kUltraEdit = 13, kDreamweaver = 14 };
enum InstallResult : int { kInstalled = 0, kAbandoned = 1, kFailed = 2 };

inline constexpr const char* kCaption = "Plugin and Extension Install";

// The installer's one state object.
struct InstallerState {
    desktop::EditingPrograms* programs = nullptr;  // refreshed at start and before each action
    std::string programFolder;  // the installer's folder, which holds cartlink
    std::string dataFolder;     // the shipped files: icon and extension packages
    uint32_t window = 0;        // owner of the message boxes
    std::string lastError;      // why the last action failed, when a file was the cause
};

InstallerState& Installer();

// Detects the editors again.
void RefreshEditingSoftware();

int InstallEditingSoftware(int editor, desktop::EditingPrograms& table);
int UninstallEditingSoftware(int editor, desktop::EditingPrograms& table);

// The menu commands 4002 and 4003: install at status 2, remove at status 3.
void MenuUltraEdit();
void MenuDreamweaver();

// Carries out "Install=" and "Uninstall="; answers the program's exit code (0 done, 1 nothing
// done or abandoned, 2 failed). "Trace" is handled by the caller before.
int RunCommandLine(const CommandLine& line);

// The service's page `page` (with its section or parameter).
std::string ServicePage(const std::string& page);

}  // namespace qm::setup
