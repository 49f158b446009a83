// The first start of the editor with no cart stored: a hosted-cart identifier is requested
// and the cart's settings are stored.
#include <string>
#include <vector>

#include "common/caller.h"
#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "common/service_addresses.h"
#include "net/internet_transfer.h"
#include "net/merchant_signup.h"
#include "session/editor_side.h"

namespace qm::session {

namespace {

// This request goes to the web-server service; its answer is split on '|', and the first field is
// taken as the email address.
constexpr const char* kEmailRequest = "cgi-bin/patternto.pl?shopcart/qmshops/&online-signup.pat&Task=GetEmailAddress";

// Empty fields are kept: "a||b" gives three fields, and text without '|' gives one.
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', from)) {
        fields.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    fields.push_back(text.substr(from));
    return fields;
}

struct NewCart {
    // These defaults stay wherever the sign-up fails or leaves a field empty.
    std::string id = "Demo", name, processingUrl, siteDirectory = "shopcart/qmshops/", email;
};

NewCart RequestCart() {
    NewCart cart;
    cart.processingUrl = ServiceWebAddress() + "cgi-bin/";
    auto answer = HttpDataToFromWeb(ServiceAddress(Service::WebServer), kEmailRequest, "");
    // Each failing step returns the cart as filled so far, so SignUpFirstCart always has values to
    // store.
    if (!answer) return cart;
    std::vector<std::string> first = Fields(*answer);
    // The answer needs at least two fields and a valid email first; otherwise the defaults remain.
    if (first.size() < 2 || !IsValidEmail(first[0].c_str())) return cart;
    cart.email = first[0];
    std::string reply = GetShoppingCartID(cart.email.c_str(), std::string(CallingProgramName(Caller().code)).c_str());
    // For "Success|123|Shop||dir/", the fields give id "123", name "Shop" and site directory
    // "dir/", while the empty fourth field keeps the default processing address.
    if (reply.rfind("Success|", 0) != 0) return cart;
    std::vector<std::string> fields = Fields(reply);
    if (fields.size() > 1 && !fields[1].empty()) cart.id = fields[1];
    if (fields.size() > 2) cart.name = fields[2];
    if (fields.size() > 3 && !fields[3].empty()) cart.processingUrl = fields[3];
    if (fields.size() > 4 && !fields[4].empty()) cart.siteDirectory = fields[4];
    return cart;
}

}  // namespace

void SignUpFirstCart() {
    NewCart cart = RequestCart();
    // The cart marker and default id are always written; the per-cart values below are written
    // only where none is stored yet, so existing settings under that id survive.
    WriteRegOneData(regkeys::kSettingsKey, regkeys::kShoppingCart, "Quillmart");
    WriteRegOneData(regkeys::kSettingsKey, regkeys::kDefaultSCID, cart.id.c_str());
    std::string key = std::string(regkeys::kSettingsKey) + "\\" + cart.id;
    const std::pair<const char*, std::string> values[] = {
        {regkeys::kMerchantID, cart.id},       {regkeys::kProcessingURL, cart.processingUrl},
        {regkeys::kSiteDirectory, cart.siteDirectory}, {regkeys::kShippingSymbol, ""},
        {regkeys::kTaxable, ""},               {regkeys::kMerchantName, cart.name},
        {regkeys::kBuyButtonMethod, "ReviewCheckout"}, {regkeys::kQuantityMethod, ""},
        {regkeys::kNoRepeatItem, ""},          {regkeys::kDefaultQuantity, ""},
        {regkeys::kPopUpWidthValue, ""},       {regkeys::kPopUpHeightValue, ""},
        {regkeys::kCheckoutTarget, ""},        {regkeys::kEmail, cart.email},
    };
    for (const auto& [name, value] : values)
        if (!ReadRegOneData(key.c_str(), name)) WriteRegOneData(key.c_str(), name, value.c_str());
}

}  // namespace qm::session
