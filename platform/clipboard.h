// The clipboard: the host's hook (the Qt programs put the system clipboard behind it), or a
// file-backed clipboard in the session folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quillmart/utility.h"

namespace qm::platform {

struct ClipboardItem {
    uint32_t format = CF_TEXT;  // 0 with a registered name
    std::string name;
    std::string data;
};

struct ClipboardState {
    QmClipboardHost host{};
    void* context = nullptr;
    bool hooked = false;
};

ClipboardState& Clipboard();

bool ClipboardHasFormat(uint32_t format, const std::string& name = {});
// The owner window: 0 none, QM_CLIPBOARD_FOREIGN_OWNER another program.
HWND ClipboardOwner();
// The clipboard's text; nothing when it is busy or holds none.
std::optional<std::string> ClipboardText();
// Empties the clipboard and puts the items there; false when it could not be emptied.
bool SetClipboard(HWND owner, const std::vector<ClipboardItem>& items);

}  // namespace qm::platform
