// The library's snapshot of the stored cart settings (the registry data table) and the
// defaults it fills into the settings key.
#pragma once

#include <string>
#include <vector>

namespace qm {

struct RegistryDataEntry {
    std::string rootName;  // as the caller gave it, at most 128 characters
    std::string keyPath;   // at most 128 characters
    std::string text;      // the key's snapshot text
};

struct SnapshotState {
    static constexpr size_t kMaxEntries = 10;
    static constexpr size_t kFieldLimit = 128;
    // A snapshot text and its terminator fit in 4096 bytes; a line that would pass that is
    // left out together with every later line of the same key.
    static constexpr size_t kTextLimit = 4095;
    static constexpr size_t kEnumLimit = 512;  // longest value data (and name) enumerated
    std::vector<RegistryDataEntry> entries;    // in the order the keys were finished
    bool cartStored = false;                   // the settings key holds "ShoppingCart"
};

SnapshotState& SettingsSnapshot();
void ResetSettingsSnapshot();

// Snapshots the key and everything below it, and makes sure the settings key names a cart.
// Returns "Success", or "Invalid registry key %s" (also shown) for an unknown root name.
std::string ValidateRegistry(const char* rootName, const char* keyPath, const char* extra);

// The texts of all entries, joined in table order.
std::string RegistryDataText();

}  // namespace qm
