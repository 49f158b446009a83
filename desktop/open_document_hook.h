// Opening documents and web addresses for the library from a Qt program.
#pragma once

#include "quillmart/utility.h"

namespace qm::desktop {

// Installs the Qt opener as the library's open-document hook: $QUILLMART_OPEN ADDRESS when
// set, else the desktop's handler.
// `set` is QmSetOpenDocumentHook, or the same export bound by name at run time.
using OpenDocumentHookSetter = void (*)(QmOpenDocumentHook, void*);
void InstallOpenDocumentHookWith(OpenDocumentHookSetter set);
inline void InstallOpenDocumentHook() { InstallOpenDocumentHookWith(&QmSetOpenDocumentHook); }

}  // namespace qm::desktop
