// OK of the Add/Modify window: merchant argument, operation choice and the library call.
#include "editor/core/button_request.h"

#include "editor/core/library_text.h"
#include "quillmart/utility.h"

namespace qm::editor {

// Any cart name other than the three payment services, including an empty one, gets the hosted
// cart's action.
std::string BuyActionForCart(const std::string& cart) {
    if (cart == "PayPal") return "BuyPayPal";
    if (cart == "2Checkout") return "Buy2Checkout";
    if (cart == "NOCHEX") return "BuyNOCHEX";
    return "BuyQuillmart";
}

namespace {

// The fields are joined by bars, with the service name first and a trailing bar. Empty fields
// still leave their bars, so every field keeps its position for the library.
std::string PayPalArgument(const ServiceFields& s) {
    return "PayPal|" + s.ppAccount + "|" + s.linkMode + "|" + s.ppReturnURL + "|" +
           s.ppCancelURL + "|" + s.ppImageURL + "|" + s.ppMessageTitle + "|" + s.ppCurrency +
           "|" + s.ppHandling + "|" + s.ppAddInfo + "|" + s.ppShipPerItem + "|";
}

// Uses the same positional scheme as the PayPal argument, with the 2Checkout fields in this order.
std::string TwoCheckoutArgument(const ServiceFields& s) {
    return "2Checkout|" + s.tcoEmail + "|" + s.linkMode + "|" + s.sellerNumber + "|" +
           s.receiptURL + "|" + s.backgroundColor + "|" + s.linkColor + "|" + s.textColor + "|" +
           s.tcoCurrency + "|";
}

}  // namespace

// An empty account or identifier, or an action not listed here, leaves the operation at None, so
// RunAddRequest hands back the button text unchanged. Only 2Checkout sets a refusal.
AddRequest PrepareAddRequest(const EditorState& state) {
    const ServiceFields& s = state.service;
    AddRequest request;
    if (state.action == "BuyQuillmart" && !state.fields.merchantID.empty()) {
        request.merchantArgument = state.fields.merchantID;
        // The hosted cart passes just the identifier, and its link-mode preference picks the
        // operation: "True" gives Link, while "False" or anything else gives Form.
        request.operation = s.linkMode == "True" ? AddOperation::Link : AddOperation::Form;
    } else if (state.action == "BuyPayPal" && !s.ppAccount.empty()) {
        request.merchantArgument = PayPalArgument(s);
        request.operation = AddOperation::Link;
    } else if (state.action == "Buy2Checkout") {
        // Both values are required here, whereas for the other services an empty account only
        // leaves the request without an operation.
        if (s.sellerNumber.empty() || s.tcoEmail.empty()) {
            request.refusal = "You need to set Seller Number and Email for 2 checkout!";
            return request;
        }
        request.merchantArgument = TwoCheckoutArgument(s);
        request.operation = AddOperation::Link;
    } else if (state.action == "BuyNOCHEX" && !s.nochexEmail.empty()) {
        request.merchantArgument = "NOCHEX|" + s.nochexEmail + "|";
        request.operation = AddOperation::Link;
    }
    return request;
}

std::string RunAddRequest(const EditorState& state, const AddRequest& request) {
    if (request.operation == AddOperation::None) return state.buttonText;
    const ButtonFields& f = state.fields;
    std::string definitions[3];
    // Each row becomes its definition string. An empty row gives "", so unused attribute slots
    // reach the library as empty title and definition pairs.
    for (int i = 0; i < 3; ++i) definitions[i] = AttributeDefinition(f.attributes[i]);
    std::string commands = SpecialCommandsText(f.specialCommands);
    // Both add operations take the same argument list, so one pointer serves either.
    auto call = request.operation == AddOperation::Link ? &BstrAddHypertextShopping
                                                         : &BstrAddFormShopping;
    // The ten values the record carries between the add operations and the reading back (the
    // extra texts, and the picture of a form button, without which a form cannot be rewritten).
    const auto& v = f.furtherValues;
    BSTR result = call(
        state.action.c_str(), state.buttonText.c_str(), state.filename.c_str(),
        f.processingURL.c_str(), f.siteDirectory.c_str(), request.merchantArgument.c_str(),
        f.itemID.c_str(), f.description.c_str(), f.taxable.c_str(), f.price.c_str(),
        f.attributes[0].title.c_str(), definitions[0].c_str(), f.attributes[1].title.c_str(),
        definitions[1].c_str(), f.attributes[2].title.c_str(), definitions[2].c_str(),
        f.shippingAmount.c_str(), f.shippingMeasure.c_str(), f.maxQtyDecimals.c_str(),
        f.buttonFilename.c_str(), v[0].c_str(), v[1].c_str(), v[2].c_str(), v[3].c_str(),
        v[4].c_str(), v[5].c_str(), v[6].c_str(), v[7].c_str(), v[8].c_str(), v[9].c_str(),
        f.buyMethod.c_str(),
        f.quantityMethod.c_str(), f.noRepeat.c_str(), f.defaultQuantity.c_str(),
        f.popupWidth.c_str(), f.popupHeight.c_str(), commands.c_str(),
        f.checkoutTarget.c_str());
    // The library's returned string becomes the new button code.
    return TakeLibraryText(result);
}

}  // namespace qm::editor
