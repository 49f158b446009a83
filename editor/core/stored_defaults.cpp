// Filling the editor's state from the stored entries of the current cart.
#include "common/registry_keys.h"
#include "editor/core/startup.h"

namespace qm::editor {

namespace rk = qm::regkeys;

namespace {

// Without `overwrite` only empty fields are filled, and only with non-empty values; with it the
// field is always replaced, even by "". A field "5" and an empty stored value give "" with
// overwrite and keep "5" without.
void Take(std::string& field, const StoredEntry& entry, const char* name, bool overwrite) {
    if (!overwrite && !field.empty()) return;
    std::string value = entry.Get(name);
    if (!value.empty() || overwrite) field = value;
}

// The service settings always follow the stored entry, while taxable, buy method and default
// quantity only fill blanks, so values read from the button survive.
void ApplyPayPalEntry(ServiceFields& s, ButtonFields& f, const StoredEntry& e) {
    Take(s.ppReturnURL, e, rk::kPayPalReturnURL, true);
    Take(s.ppCancelURL, e, rk::kPayPalCancelURL, true);
    Take(s.ppImageURL, e, rk::kPayPalImageURL, true);
    Take(s.ppMessageTitle, e, rk::kPayPalMessageBoxTitle, true);
    Take(s.ppCurrency, e, rk::kPayPalCurrency, true);
    Take(s.ppHandling, e, rk::kPayPalHandling, true);
    Take(s.ppAddInfo, e, rk::kPayPalMessageBox, true);
    Take(s.ppShipPerItem, e, rk::kPayPalShippingPerItem, true);
    Take(s.linkMode, e, rk::kHyperTextLink, true);
    Take(f.taxable, e, rk::kTaxable, false);
    Take(f.buyMethod, e, rk::kBuyButtonMethod, false);
    Take(f.defaultQuantity, e, rk::kDefaultQuantity, false);
}

// The same split as for PayPal: service settings replaced, and the buy method and quantity only
// filled when empty.
void ApplyTwoCheckoutEntry(ServiceFields& s, ButtonFields& f, const StoredEntry& e) {
    Take(s.sellerNumber, e, rk::k2CheckoutSellerNumber, true);
    Take(s.receiptURL, e, rk::k2CheckoutReceiptURL, true);
    Take(s.backgroundColor, e, rk::k2CheckoutBackgroundColor, true);
    Take(s.linkColor, e, rk::k2CheckoutLinkColor, true);
    Take(s.textColor, e, rk::k2CheckoutTextColor, true);
    Take(s.tcoCurrency, e, rk::k2CheckoutCurrency, true);
    Take(s.linkMode, e, rk::kHyperTextLink, true);
    Take(f.buyMethod, e, rk::kBuyButtonMethod, false);
    Take(f.defaultQuantity, e, rk::kDefaultQuantity, false);
}

// Nochex stores only the link mode besides the two button defaults.
void ApplyNochexEntry(ServiceFields& s, ButtonFields& f, const StoredEntry& e) {
    Take(s.linkMode, e, rk::kHyperTextLink, true);
    Take(f.buyMethod, e, rk::kBuyButtonMethod, false);
    Take(f.defaultQuantity, e, rk::kDefaultQuantity, false);
}

}  // namespace

void ApplyHostedEntry(EditorState& state, const StoredEntry& entry, bool overwrite) {
    ButtonFields& f = state.fields;
    Take(f.processingURL, entry, rk::kProcessingURL, overwrite);
    Take(f.siteDirectory, entry, rk::kSiteDirectory, overwrite);
    // The merchant name is always replaced, whatever `overwrite` says.
    Take(state.service.merchantName, entry, rk::kMerchantName, true);
    Take(f.taxable, entry, rk::kTaxable, overwrite);
    Take(f.buyMethod, entry, rk::kBuyButtonMethod, overwrite);
    Take(f.quantityMethod, entry, rk::kQuantityMethod, overwrite);
    Take(f.noRepeat, entry, rk::kNoRepeatItem, overwrite);
    Take(f.defaultQuantity, entry, rk::kDefaultQuantity, overwrite);
    Take(f.popupWidth, entry, rk::kPopUpWidthValue, overwrite);
    Take(f.popupHeight, entry, rk::kPopUpHeightValue, overwrite);
    Take(f.checkoutTarget, entry, rk::kCheckoutTarget, overwrite);
    // The shipping symbol sets `unitPosition` only when it is one or two digits: "1" gives 1 and
    // "12" gives 12, while "123", "x1" or "" leave it unchanged. The length limit also keeps
    // std::stoi far from overflow.
    std::string unit = entry.Get(rk::kShippingSymbol);
    if (!unit.empty() && unit.find_first_not_of("0123456789") == std::string::npos &&
        unit.size() < 3)
        state.service.unitPosition = std::stoi(unit);
}

void FillFromStoredDefaults(EditorState& state, const CartSettings& settings) {
    ButtonFields& f = state.fields;
    ServiceFields& s = state.service;
    // A reference, so the account is read from the merchant field as it stands at this call.
    const std::string& account = f.merchantID;
    if (state.cart == kQuillmart) {
        // The hosted cart fills without overwriting, so the button's own values win over the
        // stored ones.
        if (const StoredEntry* entry = settings.Find(kQuillmart, account))
            ApplyHostedEntry(state, *entry, false);
    } else if (state.cart == kPayPal) {
        // Each service cart also copies the account into its own service field, even when no
        // stored entry matches it.
        s.ppAccount = account;
        if (const StoredEntry* entry = settings.Find(kPayPal, account))
            ApplyPayPalEntry(s, f, *entry);
    } else if (state.cart == k2Checkout) {
        s.tcoEmail = account;
        if (const StoredEntry* entry = settings.Find(k2Checkout, account))
            ApplyTwoCheckoutEntry(s, f, *entry);
    } else if (state.cart == kNochex) {
        s.nochexEmail = account;
        if (const StoredEntry* entry = settings.Find(kNochex, account))
            ApplyNochexEntry(s, f, *entry);
    }
    // Once `entries` is non-empty, all four cart keys must be present, since `at` throws
    // std::out_of_range for a missing key.
    state.storedBefore = !settings.entries.empty() &&
                         (!settings.entries.at(kQuillmart).empty() ||
                          !settings.entries.at(kPayPal).empty() ||
                          !settings.entries.at(k2Checkout).empty() ||
                          !settings.entries.at(kNochex).empty());
    // Records which cart the state was filled for.
    state.openedCart = state.cart;
}

}  // namespace qm::editor
