// The cart settings the editor keeps in the settings store: saving, loading and deleting the
// entries of the hosted cart's identifiers and the payment services' accounts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "editor/core/notifier.h"

namespace qm::editor {

// The four services, by the names stored as "ShoppingCart".
inline constexpr const char* kQuillmart = "Quillmart";
inline constexpr const char* kPayPal = "PayPal";
inline constexpr const char* k2Checkout = "2Checkout";
inline constexpr const char* kNochex = "NOCHEX";

// One stored entry: its values in stored order.
struct StoredEntry {
    std::string name;  // identifier or account
    std::vector<std::pair<std::string, std::string>> values;
    std::string Get(const std::string& valueName) const;
};

// What LoadCartSettings found.
struct CartSettings {
    std::string cart;              // "ShoppingCart", or the cart given when none is stored
    std::string defaultSCID;
    std::string defaultPPEmail;
    std::map<std::string, std::vector<StoredEntry>> entries;  // by service name
    std::string siteSettings;      // positional site-settings string of the current cart
    const StoredEntry* Find(const std::string& service, const std::string& name) const;
};

std::string ReadRegString(const std::string& keyPath, const std::string& name);
bool WriteRegString(Notifier& notifier, const std::string& keyPath, const std::string& name,
                    const std::string& value);

// Values of the hosted cart's entry, by their stored names.
using SettingValues = std::vector<std::pair<std::string, std::string>>;

// Write "ShoppingCart" and, with a non-empty identifier or account, its entry. The entry's
// first value is the identifier or account itself.
bool SaveQuillmartSettings(Notifier& n, const std::string& id, const SettingValues& values);
bool SavePayPalSettings(Notifier& n, const std::string& account, const SettingValues& values);
bool Save2CheckoutSettings(Notifier& n, const std::string& email, const SettingValues& values);
bool SaveNochexSettings(Notifier& n, const std::string& email, const SettingValues& values);

bool DeleteMerchantKey(Notifier& n, const std::string& id);
bool DeletePaymentAccount(Notifier& n, const std::string& account, const std::string& service);

// Reads every stored entry of the four services and the current cart ("ShoppingCart", else
// `cart`), and builds the current cart's site-settings string.
CartSettings LoadCartSettings(Notifier& n, const std::string& cart);

// The positional site-settings string of the hosted-cart entry `id`: its first thirteen values,
// cleaned, each followed by a bar; "|||||||||||||" when no entry matches.
std::string HostedSiteSettings(const CartSettings& settings, const std::string& id);

}  // namespace qm::editor
