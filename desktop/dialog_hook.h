// The library's modal dialogs shown with Qt (the support upload dialog "FtpPut"): a dialog
// host that runs the library's dialog procedure with Qt timers and posted commands.
#pragma once

#include "quillmart/utility.h"

namespace qm::desktop {

// Installs the Qt dialog host as the library's dialog hook through `set`: QmSetDialogHook, or
// the same export bound by name by a program that loads the library at run time.
using DialogHookSetter = void (*)(const QmDialogHost*, void*);
void InstallDialogHookWith(DialogHookSetter set);
inline void InstallDialogHook() { InstallDialogHookWith(&QmSetDialogHook); }

}  // namespace qm::desktop
