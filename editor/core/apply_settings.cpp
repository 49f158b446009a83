// Apply of the Add/Modify window.
#include "editor/core/apply_settings.h"

#include "common/registry_keys.h"
#include "editor/core/cart_settings.h"
#include "editor/core/library_text.h"

namespace qm::editor {

namespace rk = qm::regkeys;

namespace {

// A false store result maps to Refused; Stored means the Save call reported success.
ApplyOutcome Result(bool stored) { return stored ? ApplyOutcome::Stored : ApplyOutcome::Refused; }

ApplyOutcome ApplyQuillmart(Notifier& n, const EditorState& state) {
    const ButtonFields& f = state.fields;
    const std::string& id = f.merchantID;
    // An empty merchant ID writes nothing and asks for the cart dialog.
    if (id.empty()) return ApplyOutcome::NeedCartDialog;
    // An ID containing '@' is not made the default SCID, but it is still saved with the other
    // settings below.
    if (id.find('@') == std::string::npos)
        WriteRegString(n, rk::kSettingsKey, rk::kDefaultSCID, id);
    return Result(SaveQuillmartSettings(
        n, id,
        {{rk::kMerchantID, id}, {rk::kProcessingURL, f.processingURL},
         {rk::kSiteDirectory, f.siteDirectory},
         {rk::kShippingSymbol, std::to_string(state.service.unitPosition)},
         {rk::kTaxable, f.taxable}, {rk::kMerchantName, state.service.merchantName},
         {rk::kBuyButtonMethod, f.buyMethod}, {rk::kQuantityMethod, f.quantityMethod},
         {rk::kNoRepeatItem, f.noRepeat}, {rk::kDefaultQuantity, f.defaultQuantity},
         {rk::kPopUpWidthValue, f.popupWidth}, {rk::kPopUpHeightValue, f.popupHeight},
         {rk::kCheckoutTarget, f.checkoutTarget}}));
}

ApplyOutcome ApplyPayPal(Notifier& n, const EditorState& state) {
    const ServiceFields& s = state.service;
    const ButtonFields& f = state.fields;
    if (s.ppAccount.empty()) return ApplyOutcome::NeedCartDialog;
    // The PayPal account is written as the default email before the cart is switched and before
    // the settings are saved, so it stays even when the save fails.
    WriteRegString(n, rk::kSettingsKey, rk::kDefaultPPEmail, s.ppAccount);
    // The cart switch's returned text is passed to TakeLibraryText and not used further.
    TakeLibraryText(BstrSwitchCart(kPayPal, s.ppAccount.c_str(), "False", "False"));
    return Result(SavePayPalSettings(
        n, s.ppAccount,
        {{rk::kPayPalEmail, s.ppAccount}, {rk::kPayPalReturnURL, s.ppReturnURL},
         {rk::kPayPalCancelURL, s.ppCancelURL}, {rk::kPayPalImageURL, s.ppImageURL},
         {rk::kPayPalMessageBoxTitle, s.ppMessageTitle}, {rk::kPayPalCurrency, s.ppCurrency},
         {rk::kPayPalHandling, s.ppHandling}, {rk::kPayPalMessageBox, s.ppAddInfo},
         {rk::kPayPalShippingPerItem, s.ppShipPerItem}, {rk::kHyperTextLink, s.linkMode},
         {rk::kTaxable, f.taxable}, {rk::kBuyButtonMethod, f.buyMethod},
         {rk::kDefaultQuantity, f.defaultQuantity}}));
}

ApplyOutcome ApplyTwoCheckout(Notifier& n, const EditorState& state) {
    const ServiceFields& s = state.service;
    const ButtonFields& f = state.fields;
    // Unlike the PayPal path, no default account value is written for 2Checkout.
    if (s.tcoEmail.empty()) return ApplyOutcome::NeedCartDialog;
    TakeLibraryText(BstrSwitchCart(k2Checkout, s.tcoEmail.c_str(), "False", "False"));
    return Result(Save2CheckoutSettings(
        n, s.tcoEmail,
        {{rk::k2CheckoutEmail, s.tcoEmail}, {rk::k2CheckoutSellerNumber, s.sellerNumber},
         {rk::k2CheckoutReceiptURL, s.receiptURL},
         {rk::k2CheckoutBackgroundColor, s.backgroundColor},
         {rk::k2CheckoutLinkColor, s.linkColor}, {rk::k2CheckoutTextColor, s.textColor},
         {rk::k2CheckoutCurrency, s.tcoCurrency}, {rk::kHyperTextLink, s.linkMode},
         {rk::kBuyButtonMethod, f.buyMethod}, {rk::kDefaultQuantity, f.defaultQuantity}}));
}

ApplyOutcome ApplyNochex(Notifier& n, const EditorState& state) {
    const ServiceFields& s = state.service;
    const ButtonFields& f = state.fields;
    if (s.nochexEmail.empty()) return ApplyOutcome::NeedCartDialog;
    TakeLibraryText(BstrSwitchCart(kNochex, s.nochexEmail.c_str(), "False", "False"));
    return Result(SaveNochexSettings(n, s.nochexEmail,
                                     {{rk::kNochexEmail, s.nochexEmail},
                                      {rk::kHyperTextLink, s.linkMode},
                                      {rk::kBuyButtonMethod, f.buyMethod},
                                      {rk::kDefaultQuantity, f.defaultQuantity}}));
}

}  // namespace

// Service names are compared exactly; an unknown name shows the error message and returns Refused.
ApplyOutcome ApplySettings(Notifier& n, const EditorState& state, const std::string& service) {
    if (service == kQuillmart) return ApplyQuillmart(n, state);
    if (service == kPayPal) return ApplyPayPal(n, state);
    if (service == k2Checkout) return ApplyTwoCheckout(n, state);
    if (service == kNochex) return ApplyNochex(n, state);
    n.Show("Error @279!", kEditorCaption, kBoxExclamation);
    return ApplyOutcome::Refused;
}

bool ApplyEndsSession(const EditorState& state, const std::string& service) {
    // For example, with stored settings, an opened cart of PayPal and Nochex applied, the session
    // ends; with no cart opened it never does.
    return state.storedBefore && !state.openedCart.empty() && service != state.openedCart;
}

}  // namespace qm::editor
