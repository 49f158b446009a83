// The cart settings the editor keeps in the settings store (HKEY_LOCAL_MACHINE).
#include "editor/core/cart_settings.h"

#include <cctype>

#include "common/registry_keys.h"
#include "editor/core/text_procedures.h"
#include "platform/registry_store.h"

namespace qm::editor {

namespace rk = qm::regkeys;
using qm::platform::RegResult;
using qm::platform::RootKey;

namespace {

// Every read, write and delete in this file goes to the machine-wide root.
constexpr RootKey kRoot = RootKey::LocalMachine;
constexpr size_t kValueCapacity = 4096;
// The number of positional fields in a hosted-cart site-settings string.
constexpr int kSiteSettingsFields = 13;

// The hosted cart and any unknown service name map to the settings key itself, so hosted-cart
// identifiers are subkeys next to the ShoppingCart value.
std::string ServiceKey(const std::string& service) {
    if (service == kPayPal) return rk::kPayPalKey;
    if (service == k2Checkout) return rk::k2CheckoutKey;
    if (service == kNochex) return rk::kNochexKey;
    return rk::kSettingsKey;
}

// "ShoppingCart" and, with a name, the entry below the service's key: one transaction.
bool SaveEntry(const std::string& service, const std::string& name, const SettingValues& values) {
    std::string key = ServiceKey(service) + "\\" + name;
    // Each step returns false on failure, which ends the work early. The save counts only when
    // RunInTransaction reports Success.
    auto result = qm::platform::RunInTransaction([&] {
        if (qm::platform::CreateKey(kRoot, rk::kSettingsKey) != RegResult::Success) return false;
        if (qm::platform::SetString(kRoot, rk::kSettingsKey, rk::kShoppingCart, service) !=
            RegResult::Success)
            return false;
        // With no name, only the current cart is recorded and no entry is created.
        if (name.empty()) return true;
        if (qm::platform::CreateKey(kRoot, key) != RegResult::Success) return false;
        for (const auto& [valueName, value] : values) {
            if (qm::platform::SetString(kRoot, key, valueName, value) != RegResult::Success)
                return false;
        }
        return true;
    });
    return result == RegResult::Success;
}

// An unreadable service key gives no entries. A subkey whose values cannot be listed is reported
// and skipped, so one bad entry does not hide the others.
std::vector<StoredEntry> LoadEntries(Notifier& n, const std::string& service) {
    std::vector<StoredEntry> entries;
    std::string key = ServiceKey(service);
    auto names = qm::platform::EnumSubkeys(kRoot, key);
    if (!names) return entries;
    for (const std::string& name : *names) {
        auto values = qm::platform::EnumValues(kRoot, key + "\\" + name);
        if (!values) {
            n.Show("error!" + name + "open", kEditorCaption, kBoxExclamation);
            continue;
        }
        StoredEntry entry{name, {}};
        for (const auto& value : *values) {
            // DWORD values are kept as decimal text (for example, 1 becomes "1"), so every value
            // reads as a string.
            std::string text = value.type == qm::platform::RegType::Dword
                                   ? std::to_string(value.number)
                                   : value.text;
            entry.values.emplace_back(value.name, text);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

// Names are compared case-insensitively, byte by byte once their lengths match, and the first
// match wins; for example, "taxable" finds "Taxable". A missing name gives "".
std::string StoredEntry::Get(const std::string& valueName) const {
    for (const auto& [name, value] : values) {
        if (name.size() != valueName.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(valueName[i]));
        if (same) return CleanText(value, false);
    }
    return {};
}

// Returns a pointer into `entries`, valid only while this object's map and vectors stay unchanged.
// An empty name or an unknown service gives null.
const StoredEntry* CartSettings::Find(const std::string& service, const std::string& name) const {
    auto it = entries.find(service);
    if (it == entries.end() || name.empty()) return nullptr;
    for (const auto& entry : it->second)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Any failed query yields "", so callers cannot tell a missing value from an empty one.
std::string ReadRegString(const std::string& keyPath, const std::string& name) {
    qm::platform::RegValue value;
    if (qm::platform::QueryValue(kRoot, keyPath, name, kValueCapacity, value) !=
        RegResult::Success)
        return {};
    if (value.type == qm::platform::RegType::Dword) return std::to_string(value.number);
    return CleanText(value.text, false);
}

bool WriteRegString(Notifier& notifier, const std::string& keyPath, const std::string& name,
                    const std::string& value) {
    // Empty names and values are refused with a message and false, before the key is touched.
    if (name.empty() || value.empty()) {
        notifier.Show("ERROR: Name or Value has no data", kEditorCaption, kBoxExclamation);
        return false;
    }
    if (qm::platform::CreateKey(kRoot, keyPath) != RegResult::Success) return false;
    return qm::platform::SetString(kRoot, keyPath, name, value) == RegResult::Success;
}

bool SaveQuillmartSettings(Notifier&, const std::string& id, const SettingValues& values) {
    return SaveEntry(kQuillmart, id, values);
}

bool SavePayPalSettings(Notifier& n, const std::string& account, const SettingValues& values) {
    // The save runs before the check. With an empty account, ShoppingCart is still written and no
    // entry is made, yet false is returned after the message.
    bool saved = SaveEntry(kPayPal, account, values);
    if (account.empty())
        n.Show("ERROR:passing a empty string as PayPal Email!", kEditorCaption, kBoxExclamation);
    return saved && !account.empty();
}

bool Save2CheckoutSettings(Notifier& n, const std::string& email, const SettingValues& values) {
    // Same order as SavePayPalSettings: ShoppingCart is written even when the email is empty, and
    // then false is returned.
    bool saved = SaveEntry(k2Checkout, email, values);
    if (email.empty())
        n.Show("ERROR:passing a empty string as Email!", kEditorCaption, kBoxExclamation);
    return saved && !email.empty();
}

bool SaveNochexSettings(Notifier& n, const std::string& email, const SettingValues& values) {
    bool saved = SaveEntry(kNochex, email, values);
    if (email.empty())
        n.Show("ERROR:passing a empty string as Email!", kEditorCaption, kBoxExclamation);
    return saved && !email.empty();
}

bool DeleteMerchantKey(Notifier& n, const std::string& id) {
    // An empty identifier skips the deletion and counts as a failure. The outcome is always shown
    // to the user.
    bool deleted = !id.empty() &&
                   qm::platform::DeleteTree(kRoot, std::string(rk::kSettingsKey) + "\\" + id +
                                                       "\\") == RegResult::Success;
    n.Show(deleted ? "MerchantID deleted" : "Error cannot delete key", kEditorCaption,
           deleted ? kBoxInformation : kBoxExclamation);
    return deleted;
}

bool DeletePaymentAccount(Notifier& n, const std::string& account, const std::string& service) {
    // Nothing happens unless the user answers Yes. A No returns false without a further message.
    if (n.Show("Do you want to delete Email and Merchant Info?", "Delete Email and Info",
               kBoxYesNo | kBoxQuestion) != kAnswerYes)
        return false;
    bool deleted = !account.empty() &&
                   qm::platform::DeleteTree(kRoot, std::string(rk::kPaymentServicesKey) + "\\" +
                                                       service + "\\" + account) ==
                       RegResult::Success;
    n.Show(deleted ? "MerchantID deleted" : "Error cannot delete key", kEditorCaption,
           deleted ? kBoxInformation : kBoxExclamation);
    return deleted;
}

CartSettings LoadCartSettings(Notifier& n, const std::string& cart) {
    CartSettings settings;
    // Creating the key when it is missing lets a first run go on to read empty values.
    if (!qm::platform::KeyExists(kRoot, rk::kSettingsKey))
        qm::platform::CreateKey(kRoot, rk::kSettingsKey);
    settings.cart = ReadRegString(rk::kSettingsKey, rk::kShoppingCart);
    // A stored cart wins over the passed one. With neither, the hosted cart is assumed.
    if (settings.cart.empty()) settings.cart = cart.empty() ? kQuillmart : cart;
    settings.defaultSCID = ReadRegString(rk::kSettingsKey, rk::kDefaultSCID);
    settings.defaultPPEmail = ReadRegString(rk::kSettingsKey, rk::kDefaultPPEmail);
    for (const char* service : {kQuillmart, kPayPal, k2Checkout, kNochex})
        settings.entries[service] = LoadEntries(n, service);
    // PayPal gets a fixed empty positional string. Every other cart, including 2Checkout and
    // NOCHEX, takes the hosted-cart entry of the default identifier, which is all bars when that
    // identifier has no entry.
    if (settings.cart == kPayPal)
        settings.siteSettings = "PayPal|||||||||||";
    else
        settings.siteSettings = HostedSiteSettings(settings, settings.defaultSCID);
    return settings;
}

std::string HostedSiteSettings(const CartSettings& settings, const std::string& id) {
    const StoredEntry* entry = settings.Find(kQuillmart, id);
    if (!entry) return "|||||||||||||";
    std::string text;
    // Exactly thirteen bars always result. For example, an entry with 14 values contributes only
    // its first 13, and one with 3 values gives 3 filled fields followed by 10 empty ones.
    for (int i = 0; i < kSiteSettingsFields; ++i) {
        if (i < static_cast<int>(entry->values.size()))
            text += CleanText(entry->values[i].second, true);
        text += "|";
    }
    return text;
}

}  // namespace qm::editor
