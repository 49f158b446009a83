// Message boxes of the window programs with Qt: the library's message-box hook, and the same
// boxes for the programs' own messages (Windows MB_ styles in, ID answers out).
#pragma once

#include <QString>
#include <cstdint>

#include "quillmart/utility.h"

class QWidget;

namespace qm::desktop {

// Shows a modal box with the caption, icon and buttons of `style`; answers IDOK, IDCANCEL,
// IDYES or IDNO. The box's object name is "QmMessageBox".
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, uint32_t style);

// Installs the Qt boxes as the library's message-box hook (texts taken as UTF-8 when valid,
// else Latin-1) through `set`: QmSetMessageBoxHook, or the same export bound by name by a
// program that loads the library at run time.
using MessageBoxHookSetter = void (*)(QmMessageBoxHook, void*);
void InstallMessageBoxHookWith(MessageBoxHookSetter set);
inline void InstallMessageBoxHook() { InstallMessageBoxHookWith(&QmSetMessageBoxHook); }

}  // namespace qm::desktop
