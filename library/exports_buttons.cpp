// Exports of the add and checkout operations.
#include "library/button_operations.h"
#include "library/export_guard.h"
#include "quillmart/utility.h"

// Gathers its 40 arguments into one array in parameter order and lets AddModifyFromArguments build
// the record. The array position is the only link between a parameter and its meaning: slot 8 is
// Taxable, slot 37 the output, slot 38 the return-to address and slot 39 the review target.
extern "C" QM_EXPORT BSTR BstrAddModifyShopping(
    const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
    const char* ProcessingURL, const char* SiteDirectory, const char* pSiteSettings,
    const char* ID, const char* Description, const char* Taxable, const char* pPrice,
    const char* pAttr1Title, const char* pAttr1Options, const char* pAttr2Title,
    const char* pAttr2Options, const char* pAttr3Title, const char* pAttr3Options,
    const char* ShippingAmount, const char* ShippingMeasure, const char* MaxQtyDigits,
    const char* ButtonFilename, const char* pExtraText2, const char* pExtraText3,
    const char* pExtraText4, const char* pExtraText5, const char* pExtraText1,
    const char* pImageFilename, const char* ImageWidth, const char* ImageHeight,
    const char* pExtraText6, const char* pExtraText7, const char* pAddToOrderMethod,
    const char* QuantityMethod, const char* NoRepeat, const char* QuantityDefault,
    const char* PopupWidth, const char* PopupHeight, const char* pSpecialCommands,
    const char* pOutput, const char* ShoppingReturnTo, const char* ReviewCheckoutTarget) {
    // The entries must stay in exactly this order. pExtraText2 to pExtraText5 sit before
    // pExtraText1 because the parameters do, and inserting or dropping one entry moves every later
    // field into a wrong slot. An extra entry fails to compile, but a missing one compiles and
    // leaves the last slots null.
    const char* const args[qm::kAddModifyArguments] = {
        lpAction, lpHtmlData, pHtmlFilename, ProcessingURL, SiteDirectory, pSiteSettings, ID,
        Description, Taxable, pPrice, pAttr1Title, pAttr1Options, pAttr2Title, pAttr2Options,
        pAttr3Title, pAttr3Options, ShippingAmount, ShippingMeasure, MaxQtyDigits, ButtonFilename,
        pExtraText2, pExtraText3, pExtraText4, pExtraText5, pExtraText1, pImageFilename,
        ImageWidth, ImageHeight, pExtraText6, pExtraText7, pAddToOrderMethod, QuantityMethod,
        NoRepeat, QuantityDefault, PopupWidth, PopupHeight, pSpecialCommands, pOutput,
        ShoppingReturnTo, ReviewCheckoutTarget};
    // The lambda runs inside GuardedBstr before that call returns, so capturing args by reference
    // is enough. Any exception from building the record becomes the BSTR "Error|Unknown error" and
    // a trace line naming this export, instead of crossing the C boundary.
    return qm::GuardedBstr("BstrAddModifyShopping", [&] { return qm::AddModifyFromArguments(args); });
}

// Takes 38 parameters, without pOutput and ShoppingReturnTo. The export fills those two slots
// itself, so AddModifyFromArguments still receives the full 40-slot layout.
extern "C" QM_EXPORT BSTR BstrAddHypertextShopping(
    const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
    const char* ProcessingURL, const char* SiteDirectory, const char* pSiteSettings,
    const char* ID, const char* Description, const char* Taxable, const char* pPrice,
    const char* pAttr1Title, const char* pAttr1Options, const char* pAttr2Title,
    const char* pAttr2Options, const char* pAttr3Title, const char* pAttr3Options,
    const char* ShippingAmount, const char* ShippingMeasure, const char* MaxQtyDigits,
    const char* ButtonFilename, const char* pExtraText2, const char* pExtraText3,
    const char* pExtraText4, const char* pExtraText5, const char* pExtraText1,
    const char* pImageFilename, const char* ImageWidth, const char* ImageHeight,
    const char* pExtraText6, const char* pExtraText7, const char* pAddToOrderMethod,
    const char* QuantityMethod, const char* NoRepeat, const char* QuantityDefault,
    const char* PopupWidth, const char* PopupHeight, const char* pSpecialCommands,
    const char* ReviewCheckoutTarget) {
    // Slot 37 is fixed to "Hypertext" and slot 38 (the return-to address) to null.
    // ReviewCheckoutTarget keeps slot 39, so the shared layout stays intact.
    const char* const args[qm::kAddModifyArguments] = {
        lpAction, lpHtmlData, pHtmlFilename, ProcessingURL, SiteDirectory, pSiteSettings, ID,
        Description, Taxable, pPrice, pAttr1Title, pAttr1Options, pAttr2Title, pAttr2Options,
        pAttr3Title, pAttr3Options, ShippingAmount, ShippingMeasure, MaxQtyDigits, ButtonFilename,
        pExtraText2, pExtraText3, pExtraText4, pExtraText5, pExtraText1, pImageFilename,
        ImageWidth, ImageHeight, pExtraText6, pExtraText7, pAddToOrderMethod, QuantityMethod,
        NoRepeat, QuantityDefault, PopupWidth, PopupHeight, pSpecialCommands, "Hypertext", nullptr,
        ReviewCheckoutTarget};
    return qm::GuardedBstr("BstrAddHypertextShopping", [&] { return qm::AddModifyFromArguments(args); });
}

// Takes the same 38 parameters as BstrAddHypertextShopping and builds its array the same way; only
// the export name written to the trace on failure differs.
extern "C" QM_EXPORT BSTR BstrAddFormShopping(
    const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
    const char* ProcessingURL, const char* SiteDirectory, const char* pSiteSettings,
    const char* ID, const char* Description, const char* Taxable, const char* pPrice,
    const char* pAttr1Title, const char* pAttr1Options, const char* pAttr2Title,
    const char* pAttr2Options, const char* pAttr3Title, const char* pAttr3Options,
    const char* ShippingAmount, const char* ShippingMeasure, const char* MaxQtyDigits,
    const char* ButtonFilename, const char* pExtraText2, const char* pExtraText3,
    const char* pExtraText4, const char* pExtraText5, const char* pExtraText1,
    const char* pImageFilename, const char* ImageWidth, const char* ImageHeight,
    const char* pExtraText6, const char* pExtraText7, const char* pAddToOrderMethod,
    const char* QuantityMethod, const char* NoRepeat, const char* QuantityDefault,
    const char* PopupWidth, const char* PopupHeight, const char* pSpecialCommands,
    const char* ReviewCheckoutTarget) {
    // Slot order follows BstrAddModifyShopping's parameters, and the two fixed values occupy slots
    // 37 and 38.
    const char* const args[qm::kAddModifyArguments] = {
        lpAction, lpHtmlData, pHtmlFilename, ProcessingURL, SiteDirectory, pSiteSettings, ID,
        Description, Taxable, pPrice, pAttr1Title, pAttr1Options, pAttr2Title, pAttr2Options,
        pAttr3Title, pAttr3Options, ShippingAmount, ShippingMeasure, MaxQtyDigits, ButtonFilename,
        pExtraText2, pExtraText3, pExtraText4, pExtraText5, pExtraText1, pImageFilename,
        ImageWidth, ImageHeight, pExtraText6, pExtraText7, pAddToOrderMethod, QuantityMethod,
        NoRepeat, QuantityDefault, PopupWidth, PopupHeight, pSpecialCommands, "Hypertext", nullptr,
        ReviewCheckoutTarget};
    return qm::GuardedBstr("BstrAddFormShopping", [&] { return qm::AddModifyFromArguments(args); });
}

// Passes its seven arguments unchanged to CheckoutSelection, in this same order. Here lpAction
// comes last, unlike the add exports where it comes first.
extern "C" QM_EXPORT BSTR BstrHypertextCheckout(
    const char* lpHtmlData, const char* pHtmlFilename, const char* pProcessingURL,
    const char* SiteDirectory, const char* pSiteSettings, const char* pReviewCheckoutTarget,
    const char* lpAction) {
    return qm::GuardedBstr("BstrHypertextCheckout", [&] {
        return qm::CheckoutSelection(lpHtmlData, pHtmlFilename, pProcessingURL, SiteDirectory, pSiteSettings, pReviewCheckoutTarget, lpAction);
    });
}

// Forwards exactly the same values to CheckoutSelection as BstrHypertextCheckout.
extern "C" QM_EXPORT BSTR BstrAddFormCheckout(
    const char* lpHtmlData, const char* pHtmlFilename, const char* pProcessingURL,
    const char* SiteDirectory, const char* pSiteSettings, const char* pReviewCheckoutTarget,
    const char* lpAction) {
    return qm::GuardedBstr("BstrAddFormCheckout", [&] {
        return qm::CheckoutSelection(lpHtmlData, pHtmlFilename, pProcessingURL, SiteDirectory, pSiteSettings, pReviewCheckoutTarget, lpAction);
    });
}

// The 34-argument form. Slot 5 carries the merchant identifier where the 40-slot layout has the
// site settings. Nothing after QuantityDefault (popup size, special commands, output, return-to,
// review target) exists, so AddShoppingFromArguments reads its own 34-slot layout.
extern "C" QM_EXPORT BSTR BstrAddShopping(
    const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
    const char* ProcessingURL, const char* SiteDirectory, const char* pMerchantID, const char* ID,
    const char* Description, const char* Taxable, const char* pPrice, const char* pAttr1Title,
    const char* pAttr1Options, const char* pAttr2Title, const char* pAttr2Options,
    const char* pAttr3Title, const char* pAttr3Options, const char* ShippingAmount,
    const char* ShippingMeasure, const char* MaxQtyDigits, const char* ButtonFilename,
    const char* pExtraText2, const char* pExtraText3, const char* pExtraText4,
    const char* pExtraText5, const char* pExtraText1, const char* pImageFilename,
    const char* ImageWidth, const char* ImageHeight, const char* pExtraText6,
    const char* pExtraText7, const char* pAddToOrderMethod, const char* QuantityMethod,
    const char* NoRepeat, const char* QuantityDefault) {
    // Slots 0 to 33 line up with slots 0 to 33 of the 40-slot layout except slot 5, so the same
    // care over ordering applies.
    const char* const args[qm::kAddShoppingArguments] = {
        lpAction, lpHtmlData, pHtmlFilename, ProcessingURL, SiteDirectory, pMerchantID, ID,
        Description, Taxable, pPrice, pAttr1Title, pAttr1Options, pAttr2Title, pAttr2Options,
        pAttr3Title, pAttr3Options, ShippingAmount, ShippingMeasure, MaxQtyDigits, ButtonFilename,
        pExtraText2, pExtraText3, pExtraText4, pExtraText5, pExtraText1, pImageFilename,
        ImageWidth, ImageHeight, pExtraText6, pExtraText7, pAddToOrderMethod, QuantityMethod,
        NoRepeat, QuantityDefault};
    return qm::GuardedBstr("BstrAddShopping", [&] { return qm::AddShoppingFromArguments(args); });
}

// Checkout for a whole page. The fifth argument is a merchant identifier rather than site
// settings, and there is no review target or action.
extern "C" QM_EXPORT BSTR BstrCheckout(
    const char* lpHtmlData, const char* pHtmlFilename, const char* pProcessingURL,
    const char* pSiteDirectory, const char* pMerchantID) {
    return qm::GuardedBstr("BstrCheckout", [&] {
        return qm::CheckoutPage(lpHtmlData, pHtmlFilename, pProcessingURL, pSiteDirectory, pMerchantID);
    });
}

// Returns the library-owned text from AddShoppingForHost, which stays valid only until the next
// call, so the caller must copy it before calling again. When the body throws, null comes back
// instead.
extern "C" QM_EXPORT const char* AddShopping(const char* lpAction, const char* lpHtmlData,
                                             const char* pHtmlFilename, WebSite* pWebSite, Image* pImage) {
    // GuardedNumber accepts any return type. The lambda's explicit const char* return type is the
    // type the fallback nullptr is cast to, so both outcomes have the same type.
    return qm::GuardedNumber("AddShopping", static_cast<const char*>(nullptr), [&]() -> const char* {
        return qm::AddShoppingForHost(lpAction, lpHtmlData, pHtmlFilename, pWebSite, pImage);
    });
}

// Returns whatever SetDefaultSpecialCommands reports, or 0 when it throws.
extern "C" QM_EXPORT int32_t SetSpecialCommands(const char* pMerchantID, const char* pSpecialCommands) {
    return qm::GuardedNumber("SetSpecialCommands", 0, [&]() -> int32_t {
        return qm::SetDefaultSpecialCommands(pMerchantID, pSpecialCommands);
    });
}
