// The checkout dialog's work by role.
#include "editor/core/checkout.h"

#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>

#include "common/registry_keys.h"
#include "common/service_addresses.h"
#include "editor/core/library_text.h"
#include "editor/core/program_info.h"
#include "editor/core/text_procedures.h"

// The process environment, passed unchanged to the spawned opener.
extern char** environ;

namespace qm::editor {

namespace rk = qm::regkeys;

namespace {

struct RoleCaption {
    CheckoutRole role;
    const char* caption;
};
// Caption and role pairs. The first row serves as the fallback in both lookup directions.
constexpr RoleCaption kRoles[] = {
    {CheckoutRole::Checkout, "Quillmart Shopping Cart Checkout"},
    {CheckoutRole::PayPalCheckout, "Quillmart Shopping Cart PayPal Checkout"},
    {CheckoutRole::Setup, "Quillmart Shopping Cart Setup"},
    {CheckoutRole::GetOrder, "Quillmart Shopping Cart Get Order"},
    {CheckoutRole::TechSupport, "Quillmart Shopping Cart Tech Support"},
};

// A PayPal checkout always uses the hypertext call with the merchant "PayPal|id|". Otherwise the
// bare identifier goes to the form call, unless a hypertext link was asked for. The result is
// marked to be handed back as the new button code.
CheckoutResult ButtonCheckout(EditorState& state, const CheckoutInput& input, bool payPal) {
    const ButtonFields& f = state.fields;
    std::string merchant = payPal ? "PayPal|" + input.id + "|" : input.id;
    auto call = (payPal || input.hyperTextLink) ? &BstrHypertextCheckout : &BstrAddFormCheckout;
    CheckoutResult result;
    result.text = TakeLibraryText(call(state.buttonText.c_str(), state.filename.c_str(),
                                       f.processingURL.c_str(), f.siteDirectory.c_str(),
                                       merchant.c_str(), input.target.c_str(),
                                       state.action.c_str()));
    result.handBack = true;
    return result;
}

}  // namespace

std::string CaptionForRole(CheckoutRole role) {
    for (const auto& entry : kRoles)
        if (entry.role == role) return entry.caption;
    return kRoles[0].caption;
}

CheckoutRole RoleForCaption(const std::string& caption) {
    for (const auto& entry : kRoles)
        if (caption == entry.caption) return entry.role;
    return CheckoutRole::Checkout;
}

std::string CheckoutActionForCart(const std::string& cart) {
    if (cart == kPayPal) return "CheckoutPayPal";
    if (cart == k2Checkout) return "Checkout2Checkout";
    if (cart == kNochex) return "CheckoutNOCHEX";
    return "Checkout";
}

std::string NoCheckoutMessage(const std::string& cart) {
    if (cart != k2Checkout && cart != kNochex) return {};
    return "Checkout button only for Quillmart or PayPal. " + cart +
           " do not have checkout button";
}

// Joins eleven name=value pairs with "&" in this fixed order. With no entry every value is empty,
// for example "ProcessingURL=&SiteDirectory=&...".
std::string TechSupportValues(const StoredEntry* entry) {
    const char* names[] = {rk::kProcessingURL,  rk::kSiteDirectory,   rk::kDefaultQuantity,
                           rk::kTaxable,        rk::kMerchantName,    rk::kBuyButtonMethod,
                           rk::kQuantityMethod, rk::kNoRepeatItem,    rk::kShippingSymbol,
                           rk::kPopUpWidthValue, rk::kPopUpHeightValue};
    std::string text;
    for (const char* name : names) {
        if (!text.empty()) text += "&";
        text += std::string(name) + "=" + (entry ? CleanText(entry->Get(name), true) : "");
    }
    return text;
}

CheckoutResult RunCheckout(CheckoutRole role, EditorState& state, const CartSettings& settings,
                           const CheckoutInput& input, Notifier& notifier) {
    ButtonFields& f = state.fields;
    // 2Checkout and NOCHEX are refused before anything is changed, with an empty result that hands
    // nothing back.
    if (std::string refusal = NoCheckoutMessage(state.cart); !refusal.empty()) {
        notifier.Show(refusal, kEditorCaption, kBoxExclamation);
        return {};
    }
    // An empty processing URL and site directory are filled with the service defaults, except for
    // a PayPal checkout under a payment-service cart. The defaults are written into the state's
    // fields and stay there after the call.
    if (state.cart == kQuillmart || role != CheckoutRole::PayPalCheckout) {
        if (f.processingURL.empty()) f.processingURL = ServiceWebAddress();
        if (f.siteDirectory.empty()) f.siteDirectory = "shopcart/qmshops/";
    }
    // A PayPal checkout needs an account, so an empty id yields nothing to hand back.
    if (role == CheckoutRole::PayPalCheckout || (state.cart == kPayPal && role == CheckoutRole::Checkout))
        return input.id.empty() ? CheckoutResult{} : ButtonCheckout(state, input, true);
    const char* id = input.id.c_str();
    switch (role) {
        case CheckoutRole::GetOrder:
            // The returned texts of these page requests are taken and dropped. The result hands
            // nothing back.
            TakeLibraryText(BstrGetOrders(f.processingURL.c_str(), f.siteDirectory.c_str(), id));
            return {};
        case CheckoutRole::Setup:
            TakeLibraryText(
                BstrSetupShoppingCart(f.processingURL.c_str(), f.siteDirectory.c_str(), id));
            return {};
        case CheckoutRole::TechSupport: {
            // The action is switched in the shared state before the library call and stays
            // switched afterwards.
            state.action = "TechSupport";
            std::string values = TechSupportValues(settings.Find(kQuillmart, input.id));
            TakeLibraryText(BstrTechnicalSupport(
                ProgramFolder().c_str(), f.processingURL.c_str(), f.siteDirectory.c_str(), id,
                state.page.c_str(), state.filename.c_str(), values.c_str(), state.cart.c_str()));
            TakeLibraryText(BstrUploadRegistryData());
            return {};
        }
        // Reached only by Checkout under a cart that is neither PayPal nor refused above, that is,
        // the hosted cart or an unknown name.
        default:
            return ButtonCheckout(state, input, false);
    }
}

std::string ServiceHelpAddress(const std::string& subject) {
    // For example, the subject "setup" gives the service's web address followed by
    // "help/setup.html".
    return subject.empty() ? ServiceHomePage() : ServiceWebAddress() + "help/" + subject + ".html";
}

std::string SupportMailAddress() {
    return "mailto:support" + ServiceAddress(Service::HostedEmailDomain);
}

std::string SystemInfoProgram() {
    // The program's own path setting wins. Otherwise the shared-tools folder plus the executable
    // name is tried, and either path is kept only if it can be executed.
    std::string path = ReadRegString(rk::kMsInfoKey, rk::kMsInfoPath);
    if (path.empty()) {
        std::string folder = ReadRegString(rk::kSharedToolsLocationKey, rk::kMsInfo);
        if (!folder.empty()) path = folder + "/MSINFO32.EXE";
    }
    return !path.empty() && access(path.c_str(), X_OK) == 0 ? path : std::string();
}

bool OpenWebPage(const std::string& address) {
    const char* opener = std::getenv("QUILLMART_OPEN");
    // An empty QUILLMART_OPEN counts as unset. posix_spawnp searches PATH for the program.
    std::string program = opener && *opener ? opener : "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener is waited for so that it leaves no zombie; openers hand over and end quickly.
    int status = 0;
    waitpid(pid, &status, 0);
    // Success means the opener ended normally with status 0. A signal or a non-zero exit gives
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qm::editor
