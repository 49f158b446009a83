// The library's snapshot of the stored cart settings and the defaults of the settings key.
#include "common/settings_snapshot.h"

#include <optional>
#include <string_view>

#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "platform/message_box.h"
#include "platform/registry_store.h"

namespace qm {

namespace {

// Process-wide state that Walk fills and SettingsSnapshot exposes; entries and cartStored
// accumulate across ValidateRegistry calls until ResetSettingsSnapshot replaces them.
SnapshotState g_snapshot;

constexpr const char* kCaption = "Quillmart Utility DLL";

using platform::RootKey;

// The settings key is recognised by its last path part, compared exactly.
bool IsSettingsKey(std::string_view path) {
    // A backslash must precede the last part, and case counts. With a last part of "Cart",
    // "Shop\\Cart" matches, while "ShopCart" and "Cart" alone do not.
    std::string_view last = regkeys::kSettingsKeyLastPart;
    return path.size() > last.size() && path.substr(path.size() - last.size()) == last &&
           path[path.size() - last.size() - 1] == '\\';
}

// Only these two spellings count as demo, so "DEMO" is taken as a merchant id.
bool IsDemoName(std::string_view name) { return name == "Demo" || name == "demo"; }

// A snapshot text that never passes its limit: once a line does not fit, it and every
// later line are left out.
class SnapshotText {
public:
    void Append(std::string_view line) {
        if (full_) return;
        // The check runs before appending, so a line that would pass the limit is dropped whole
        // rather than cut. With 4090 bytes held, a 10-byte line sets full_, and every later line
        // is dropped, however short.
        if (text_.size() + line.size() > SnapshotState::kTextLimit) {
            full_ = true;
            return;
        }
        text_ += line;
    }
    bool Full() const { return full_; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    bool full_ = false;
};

std::string ValueData(const platform::RegValue& value) {
    // DWORD values appear as decimal text; every other type uses the text field as it stands.
    return value.type == platform::RegType::Dword ? std::to_string(value.number) : value.text;
}

void Complain(const char* format, const std::string& argument) {
    std::string message = format;
    // Only the first "%s" of the format is replaced before the message box is shown.
    message.replace(message.find("%s"), 2, argument);
    platform::ShowMessageBox(0, message, kCaption, MB_OK);
}

// Step 9: a settings key without "ShoppingCart" gets the hosted cart and the first merchant
// found, or stays without a cart.
void FillDefaults(RootKey root, const std::string& path, const std::string& merchantId) {
    // No subkey other than a demo one was found, so the cart value is written through
    // WriteRegOneData with a null data pointer instead of naming a cart.
    if (merchantId.empty()) {
        WriteRegOneData(path.c_str(), regkeys::kShoppingCart, nullptr);
        return;
    }
    const std::string hostedCart = "Quillmart";
    // A failed write is reported to the user but does not stop the second write or change what
    // ValidateRegistry returns.
    if (platform::SetString(root, path, regkeys::kShoppingCart, hostedCart) !=
        platform::RegResult::Success)
        Complain("Cannot change registry ShoppingCart to %s", hostedCart);
    if (platform::SetString(root, path, regkeys::kDefaultSCID, merchantId) !=
        platform::RegResult::Success)
        Complain("Cannot change registry DefaultSCID to %s", merchantId);
}

// Depth-first: subkeys are walked before this key's values are read, so a child's entry is pushed
// before its parent's and the table ends in post-order.
void Walk(RootKey root, const std::string& rootName, const std::string& path) {
    std::optional<std::vector<std::string>> subkeys = platform::EnumSubkeys(root, path);
    if (!subkeys) return;  // a key that cannot be opened is skipped with all below it
    const bool settings = IsSettingsKey(path);
    SnapshotText text;
    text.Append("\r\n" + rootName + " " + path);

    std::string merchantId;
    for (const std::string& name : *subkeys) {
        // Only the first subkey that is not a demo name becomes the merchant id. Demo names met
        // before it are only traced, and every subkey is still walked.
        if (settings && merchantId.empty() && !name.empty()) {
            if (IsDemoName(name))
                WriteTraceF("@12596 Delete SCID=%s.", name.c_str());
            else
                merchantId = name;
        }
        Walk(root, rootName, path + "\\" + name);
    }

    bool cartValue = false;
    for (const platform::RegValue& value :
         platform::EnumValues(root, path).value_or(std::vector<platform::RegValue>{})) {
        std::string data = ValueData(value);
        // A value whose name or data is longer than 512 bytes keeps its line but with empty data.
        bool readable = value.name.size() <= SnapshotState::kEnumLimit &&
                        data.size() <= SnapshotState::kEnumLimit;
        text.Append("\r\n" + value.name + ": " + (readable ? data : std::string()));
        if (settings && EqualsNoCase(value.name, regkeys::kShoppingCart)) {
            cartValue = true;
            // The flag stays set across keys and calls until ResetSettingsSnapshot.
            g_snapshot.cartStored = true;
        }
    }
    if (text.Full())
        WriteTraceF("win-dll-main BstrValidateRegistry, snapshot of %s cut at %zu bytes.",
                    path.c_str(), text.Text().size());

    // Keys finished after the tenth are still walked and can still get defaults, but they get no
    // entry.
    if (g_snapshot.entries.size() < SnapshotState::kMaxEntries)
        g_snapshot.entries.push_back({rootName.substr(0, SnapshotState::kFieldLimit),
                                      path.substr(0, SnapshotState::kFieldLimit), text.Text()});
    // Runs after the entry is stored, so the snapshot shows the key as it was before the defaults
    // were written.
    if (settings && !cartValue) FillDefaults(root, path, merchantId);
}

}  // namespace

SnapshotState& SettingsSnapshot() { return g_snapshot; }
void ResetSettingsSnapshot() { g_snapshot = SnapshotState{}; }

// The third argument is ignored. An unknown root name is both shown and returned, and a null key
// path is walked as an empty path.
std::string ValidateRegistry(const char* rootName, const char* keyPath, const char* /*extra*/) {
    std::string name = rootName ? rootName : "";
    std::optional<RootKey> root = platform::RootKeyFromName(name);
    if (!root) {
        std::string message = "Invalid registry key " + name;
        platform::ShowMessageBox(0, message, kCaption, MB_OK);
        return message;
    }
    Walk(*root, name, keyPath ? keyPath : "");
    return "Success";
}

// Joins the texts with no separator; each text already starts with "\r\n" and its root name and
// path.
std::string RegistryDataText() {
    std::string joined;
    for (const RegistryDataEntry& entry : g_snapshot.entries) joined += entry.text;
    return joined;
}

}  // namespace qm
