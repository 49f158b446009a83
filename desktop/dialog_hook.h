// The library's modal dialogs shown with Qt (the support upload dialog "FtpPut"): a dialog
// host that runs the library's dialog procedure with Qt timers and posted commands.
#pragma once

namespace qm::desktop {

// Installs the Qt dialog host as the library's dialog hook.
void InstallDialogHook();

}  // namespace qm::desktop
