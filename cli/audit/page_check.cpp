// The page check as a finding, and the site's default settings.
#include "cli/audit/page_check.h"

#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "engine/model/paypal_account.h"
#include "engine/model/records.h"
#include "engine/page/page_check.h"
#include "engine/read/cart_domains.h"
#include "platform/text.h"

namespace qm::cli::audit {

namespace {

// A null pointer becomes an empty string.
std::string Text(const char* text) { return text ? text : ""; }

// The payment account of a parsed settings string: in the first field after the service's
// name, else in the second field.
std::string PaymentAccount(const RegistryData& data, const std::string& settings) {
    // An account the parser found wins. Otherwise the text between the first and second '|' is
    // used. For example, "PayPal|acct|rest" gives "acct", "PayPal|acct" also gives "acct", and
    // "PayPal" gives an empty account.
    std::string account = Text(data.pNonQuillmartCartID);
    if (!account.empty()) return account;
    size_t bar = settings.find('|');
    if (bar == std::string::npos) return {};
    size_t next = settings.find('|', bar + 1);
    return settings.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
}

// A missing store value becomes an empty string.
std::string StoreValue(const std::string& key, const char* name) { return Text(ReadRegOneData(key.c_str(), name)); }

// Any other answer is shown without the part up to its first '|', or whole if it has no '|'.
std::string CheckMessage(const std::string& answer) {
    if (answer == "CLEANUP") return "broken selection markers or cart block tags ('quillmart cleanup' repairs them)";
    size_t bar = answer.find('|');
    return bar == std::string::npos ? answer : answer.substr(bar + 1);
}

}  // namespace

SiteDefaults DefaultsFromSettings(const std::string& given) {
    SiteDefaults defaults;
    // The given text is kept unchanged, because CheckPage hands it to the library's check as the
    // settings. Only the copy below may be filled in.
    defaults.settings = given;
    // "PayPal" alone names the account in the settings store, as the conversion reads it.
    std::string settings = given;
    if (settings.starts_with("PayPal")) FillPayPalAccount(settings);
    std::string work = settings;
    const RegistryData& data = ParseRegistryData(settings.c_str(), work);
    defaults.service = std::string(CartDisplayName(data.nCartType));
    // Hosted carts take the merchant ID; every other cart takes the payment account.
    defaults.account = data.nCartType == HOSTED_CART ? Text(data.pMerchantID) : PaymentAccount(data, settings);
    defaults.processingURL = Text(data.pProcessingURL);
    defaults.siteDirectory = Text(data.pSiteDirectory);
    return defaults;
}

SiteDefaults DefaultsFromStore() {
    const std::string key = regkeys::kSettingsKey;
    const std::string cart = StoreValue(key, regkeys::kShoppingCart);
    // With no cart in the store the defaults stay empty, so CheckPage and CheckCanOnlyAgree treat
    // the check as not run.
    if (cart.empty()) return {};
    if (cart == "PayPal") return DefaultsFromSettings("PayPal" + StoreValue(key, regkeys::kDefaultPPEmail));
    // These two services are named by their name alone, with no account fields.
    if (cart == "2Checkout" || cart == "NOCHEX") return DefaultsFromSettings(cart);
    const std::string id = StoreValue(key, regkeys::kDefaultSCID);
    // The merchant's processing URL and site directory are read from a subkey named by the default
    // ID, and then joined as "id|url|directory".
    const std::string merchantKey = key + "\\" + id;
    return DefaultsFromSettings(id + "|" + StoreValue(merchantKey, regkeys::kProcessingURL) + "|" +
                                StoreValue(merchantKey, regkeys::kSiteDirectory));
}

bool AgreesWithDefaults(const ReadButton& button, int32_t cart, const SiteDefaults& defaults) {
    // Only hosted-cart buttons can agree. Any other cart makes AuditPageText run the page check.
    if (cart != HOSTED_CART) return false;
    // An empty value on either side counts as agreement, so only two known values that differ
    // disagree.
    const auto same = [](const std::string& a, const std::string& b) { return a.empty() || b.empty() || a == b; };
    return same(button.account, defaults.account) && same(button.processingURL, defaults.processingURL) &&
           same(button.siteDirectory, defaults.siteDirectory);
}

bool CheckCanOnlyAgree(std::string_view page, const SiteDefaults& defaults) {
    // With empty settings CheckPage returns at once, so there is nothing it could disagree with.
    if (defaults.settings.empty()) return true;  // the check is not run at all
    if (defaults.service != CartDisplayName(HOSTED_CART)) return false;
    CartDomainScanner domains(page);
    // A cart domain of any other known cart anywhere on the page means the check may find
    // something the button walk did not.
    for (auto hit = domains.Next(0); hit.pos != std::string_view::npos; hit = domains.Next(hit.pos + hit.length))
        if (hit.cart != HOSTED_CART && hit.cart != UNDEFINED_CART) return false;
    return true;
}

void CheckPage(std::string_view page, const PageInput& input, const SiteDefaults& defaults, PageReport& report) {
    if (defaults.settings.empty()) return;
    const std::string path = input.root + "/" + input.relative;
    std::string answer = CheckData(page, path.c_str(), defaults.settings.c_str(), nullptr);
    // "Success", and any answer starting with "MerchantID=", raise no finding.
    if (answer == "Success" || answer.starts_with("MerchantID=")) return;
    Place place{input.index, 0, 0};
    for (const Button& button : report.buttons)
        if (button.place.page == input.index) { place = button.place; break; }
    // An "old-code" finding on this page wins when no button was placed or when it lies on an
    // earlier line than the first button.
    for (const Finding& finding : report.findings)
        if (finding.kind == "old-code" && finding.places[0].page == input.index &&
            (place.line == 0 || finding.places[0].line < place.line))
            place = finding.places[0];
    report.findings.push_back({"check", CheckMessage(answer), {place}});
}

}  // namespace qm::cli::audit
