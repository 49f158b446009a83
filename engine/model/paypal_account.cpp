// The stored default PayPal account for a conversion whose settings name none.
#include "engine/model/paypal_account.h"

#include <optional>
#include <vector>

#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "platform/registry_store.h"

namespace qm {

// Returns false when the enumeration fails or lists no account or several accounts, and when the
// stored e-mail is absent or empty; only then is `settings` left unchanged.
bool FillPayPalAccount(std::string& settings) {
    std::optional<std::vector<std::string>> accounts =
        platform::EnumSubkeys(platform::RootKey::LocalMachine, regkeys::kPayPalKey);
    if (!accounts || accounts->size() != 1) return false;
    const char* email = ReadRegOneData(regkeys::kSettingsKey, regkeys::kDefaultPPEmail);
    if (!email || !*email) return false;
    // Only field 1, between the first and second bar, is overwritten: "X|old|Y" gives "X|new|Y",
    // "X|old" gives "X|new", and "X" gives "X|new".
    size_t first = settings.find('|');
    if (first == std::string::npos) {
        settings += '|';
        settings += email;
        return true;
    }
    size_t second = settings.find('|', first + 1);
    settings.replace(first + 1, second == std::string::npos ? std::string::npos : second - first - 1, email);
    return true;
}

}  // namespace qm
