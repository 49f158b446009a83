// The system clipboard behind the library's clipboard hook: text as text/plain, the private
// format 512 and registered formats ("DwHt") as MIME types of their own.
#pragma once

#include "quillmart/utility.h"

namespace qm::desktop {

// The MIME type that carries a clipboard format of the library.
const char* ClipboardMimeType(uint32_t format, const char* name);

// The Qt clipboard as the library's clipboard host; a program installs it with
// QmSetClipboardHook (bound at link time or by name). Needs a QGuiApplication.
const QmClipboardHost* QtClipboardHost();

}  // namespace qm::desktop
