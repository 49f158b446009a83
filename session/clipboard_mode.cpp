// The clipboard mode kept under the settings key, and buttons read from the clipboard.
#include "session/clipboard_mode.h"

#include <cstdlib>

#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "engine/read/hypertext_reader.h"
#include "platform/clipboard.h"
#include "platform/registry_store.h"
#include "platform/text.h"
#include "quillmart/utility.h"
#include "session/session_state.h"

namespace qm::session {

namespace {

constexpr size_t kSpecialCommandsSize = 1000;

bool SettingsKeyExists() { return platform::KeyExists(platform::RootKey::LocalMachine, regkeys::kSettingsKey); }

// Whether the read button is one the session can edit.
bool UsableButton(const Image& image, const WebSite& site, int selection, int imageCount) {
    // An undefined cart or a plain picture is refused; a hosted cart also needs a non-empty pID, a
    // selection of 0 or more and at least one image.
    if (site.nCartType == UNDEFINED_CART || image.nType == IMAGE_PLAIN) return false;
    if (site.nCartType != HOSTED_CART) return true;
    return image.pID && *image.pID && selection >= 0 && imageCount > 0;
}

}  // namespace

int32_t ReadClipboardMode() {
    const char* stored = ReadRegOneData(regkeys::kSettingsKey, regkeys::kClipboardMode);
    // strtol gives 0 for text that is not a number, the same as a missing value.
    Session().clipboardMode = stored ? static_cast<int32_t>(std::strtol(stored, nullptr, 10)) : 0;
    return Session().clipboardMode;
}

bool StoreClipboardMode(int32_t mode) {
    Session().clipboardMode = mode;
    return WriteRegOneData(regkeys::kSettingsKey, regkeys::kClipboardMode, std::to_string(mode).c_str()) == 1;
}

int32_t SetGetClipboardMode(const char* task) {
    // Returns the mode before any change; only the exact names "HTML", "TEXT" and "OFF" change it,
    // and only when different, so a null or other task just reads. Stored 1 with "OFF" stores 0
    // and returns 1.
    if (!SettingsKeyExists()) return 0;
    int32_t before = ReadClipboardMode();
    std::string_view name = task ? task : "";
    int32_t wanted = name == "HTML" ? kClipboardHtml : name == "TEXT" ? kClipboardText : name == "OFF" ? kClipboardOff : -1;
    if (wanted >= 0 && wanted != before) StoreClipboardMode(wanted);
    return before;
}

// Any nonzero mode reads as "1".
std::string GetClipboardModeText() { return ReadClipboardMode() == 0 ? "0" : "1"; }

const char* GetButtonDataFromClipboard(int32_t* buttonType) {
    int32_t ignored = 0;
    int32_t& type = buttonType ? *buttonType : ignored;
    type = 0;
    // Refused when there is no text, no owner (ownerless OEM text gets the foreign owner), the
    // owner is the session's own clipboard owner, or the private format is present.
    if (!platform::ClipboardHasFormat(CF_TEXT)) return nullptr;
    HWND owner = platform::ClipboardOwner();
    if (owner == 0 && platform::ClipboardHasFormat(CF_OEMTEXT)) owner = QM_CLIPBOARD_FOREIGN_OWNER;
    if (owner == 0 || owner == Session().clipboardOwner) return nullptr;
    if (platform::ClipboardHasFormat(CF_QUILLMART_PRIVATE)) return nullptr;
    auto text = platform::ClipboardText();
    if (!text) return nullptr;
    std::string button = *text;
    // Plain text, or text with anything before "<A HREF", is wrapped as a link for the hypertext
    // reader.
    if (!qm::StartsWithNoCase(button, 0, "<A HREF")) button = "<A HREF=\"" + button + "\"></A>";
    int selection = -1, imageCount = 0;
    WebSite site{};
    std::string special;
    Image& image = GetHypertextData(button, selection, imageCount, site, {&special, kSpecialCommandsSize});
    if (!UsableButton(image, site, selection, imageCount)) return nullptr;
    // Type 1 for an add-item button, 2 for any other usable one; the returned pointer lies in the
    // session's copy and changes when another button is read.
    type = image.nType == IMAGE_ADD_ITEM ? 1 : 2;
    Session().clipboardButton = button;
    return Session().clipboardButton.c_str();
}

std::string LinkText(const std::string& text) {
    // Unlike the clipboard wrapping, "<A HREF" is found anywhere and no closing "</A>" is added.
    if (qm::FindNoCase(text, "<A HREF") != std::string::npos) return text;
    return "<A HREF=\"" + text + "\">";
}

}  // namespace qm::session
