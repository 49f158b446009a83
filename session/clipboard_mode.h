// The stored clipboard mode, reading a button from the clipboard, and link text made from
// plain text.
#pragma once

#include <cstdint>
#include <string>

namespace qm::session {

enum ClipboardMode : int32_t { kClipboardOff = 0, kClipboardHtml = 1, kClipboardText = 2 };

// The stored mode (0 when missing), also kept as the library's copy.
int32_t ReadClipboardMode();
// Stores the mode as text; false when the settings key cannot be written.
bool StoreClipboardMode(int32_t mode);

int32_t SetGetClipboardMode(const char* task);
std::string GetClipboardModeText();
// The button text on the clipboard (kept in the session state), or null; sets the type.
const char* GetButtonDataFromClipboard(int32_t* buttonType);

// `text` unchanged when it holds "<A HREF" anywhere, else "<A HREF=\"text\">".
std::string LinkText(const std::string& text);

}  // namespace qm::session
