// The hosted cart's identifiers and the first choice of a cart service.
#include "editor/core/identifiers.h"

#include "common/registry_keys.h"
#include "editor/core/library_text.h"
#include "editor/core/text_procedures.h"
#include "platform/registry_store.h"

namespace qm::editor {

namespace rk = qm::regkeys;

namespace {

constexpr const char* kNoIdentifier =
    "Error: We are unable to get a shopping cart ID. You must be online to get a shopping cart "
    "ID. You should try back later when you are online.";

// The site-setting values of a new identifier, in a fixed order with defaults. Email goes last,
// and only when given.
SettingValues NewIdentifierValues(const std::string& id, const std::string& url,
                                  const std::string& directory, const std::string& name,
                                  const std::string& email) {
    SettingValues values = {{rk::kMerchantID, id},          {rk::kProcessingURL, url},
                            {rk::kSiteDirectory, directory}, {rk::kShippingSymbol, "0"},
                            {rk::kTaxable, "True"},          {rk::kMerchantName, name},
                            {rk::kBuyButtonMethod, "ReviewCheckout"},
                            {rk::kQuantityMethod, "Fixed"}, {rk::kNoRepeatItem, "False"},
                            {rk::kDefaultQuantity, "1"},     {rk::kPopUpWidthValue, ""},
                            {rk::kPopUpHeightValue, ""},     {rk::kCheckoutTarget, ""}};
    if (!email.empty()) values.emplace_back(rk::kEmail, email);
    return values;
}

}  // namespace

bool IsValidEmail(const std::string& email) {
    size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
        return false;
    size_t dot = email.find('.', at + 2);
    return dot != std::string::npos && dot + 1 < email.size() &&
           email.find_first_of(" \t\r\n|\"") == std::string::npos;
}

// The answer is read as status|id|url|directory|name. On refusal, the message carries the id field
// when the status was Success, and the whole answer otherwise. An empty result means nothing was
// stored.
std::string StoreIdentifierAnswer(Notifier& n, const std::string& answer,
                                  const std::string& email) {
    std::string rest = answer;
    std::string status = SplitAtBar(rest);
    std::string id = SplitAtBar(rest);
    std::string url = SplitAtBar(rest);
    std::string directory = SplitAtBar(rest);
    std::string name = SplitAtBar(rest);
    // A success answer can carry a message instead of an identifier (no connection).
    if (status != "Success" || id.empty() || id.find(' ') != std::string::npos) {
        std::string detail = status == "Success" ? id : answer;
        n.Show(std::string(kNoIdentifier) + (detail.empty() ? "" : "\r\n\r\n" + detail),
               kEditorCaption, kBoxExclamation);
        return {};
    }
    // A failed save also returns "", so callers treat it like a refused answer.
    if (!SaveQuillmartSettings(n, id, NewIdentifierValues(id, url, directory, name, email)))
        return {};
    return id;
}

bool ChooseCartService(Notifier& n, const std::string& service, const std::string& email,
                       bool alreadyHaveID) {
    // These checks run before the library is contacted, so a missing choice or a bad email costs
    // no request.
    if (service.empty()) {
        n.Show("Please select one shopping cart!", kEditorCaption, kBoxExclamation);
        return false;
    }
    if (!IsValidEmail(email)) {
        n.Show(service == kPayPal ? "Please provide your PayPal Account email address"
                                  : "Please provide a valid email address",
               kEditorCaption, kBoxExclamation);
        return false;
    }
    std::string answer = TakeLibraryText(BstrSwitchCart(
        service.c_str(), email.c_str(), "True", alreadyHaveID ? "True" : "False"));
    // For the hosted cart, the answer must yield a stored identifier, which then becomes the
    // default one.
    if (service == kQuillmart) {
        std::string id = StoreIdentifierAnswer(n, answer, email);
        if (id.empty()) return false;
        WriteRegString(n, rk::kSettingsKey, rk::kDefaultSCID, id);
        return true;
    }
    // Payment services only need the answer to begin with "Success".
    if (answer.rfind("Success", 0) != 0) {
        n.Show(kNoIdentifier, kEditorCaption, kBoxExclamation);
        return false;
    }
    // PayPal also records the email as the default PayPal account. The result depends only on the
    // entry save.
    if (service == kPayPal) {
        WriteRegString(n, rk::kSettingsKey, rk::kDefaultPPEmail, email);
        return SavePayPalSettings(n, email, {{rk::kPayPalEmail, email}});
    }
    if (service == k2Checkout) return Save2CheckoutSettings(n, email, {{rk::k2CheckoutEmail, email}});
    // Any other service name that reaches this point is stored as NOCHEX.
    return SaveNochexSettings(n, email, {{rk::kNochexEmail, email}});
}

// The lookup's answer is stored without an email, so no Email value is written for an existing
// identifier.
std::string AddExistingIdentifier(Notifier& n, const std::string& id) {
    return StoreIdentifierAnswer(n, TakeLibraryText(BstrGetQuillmartCartInfo(id.c_str())), {});
}

std::string GetNewIdentifier(Notifier& n, const std::string& email) {
    if (!IsValidEmail(email)) {
        n.Show("Please provide a valid email address", kEditorCaption, kBoxExclamation);
        return {};
    }
    return StoreIdentifierAnswer(n, TakeLibraryText(BstrGetQuillmartID(email.c_str())), email);
}

bool DeleteIdentifier(Notifier& n, const std::string& id) {
    if (id.empty()) {
        n.Show("ShoppingCartID has no value. cannot deleted ", kEditorCaption, kBoxExclamation);
        return false;
    }
    if (!DeleteMerchantKey(n, id)) return false;
    // The default identifier is cleared only when it is the one deleted. SetString is used here
    // because WriteRegString refuses an empty value.
    if (ReadRegString(rk::kSettingsKey, rk::kDefaultSCID) == id)
        qm::platform::SetString(qm::platform::RootKey::LocalMachine, rk::kSettingsKey,
                                rk::kDefaultSCID, "");
    return true;
}

}  // namespace qm::editor
