// Opening documents and web addresses for the library from a Qt program.
#pragma once

namespace qm::desktop {

// Installs the Qt opener as the library's open-document hook: $QUILLMART_OPEN ADDRESS when
// set, else the desktop's handler.
void InstallOpenDocumentHook();

}  // namespace qm::desktop
