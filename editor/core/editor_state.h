// The editor's program-wide state: the session, the page and button texts, the current cart
// and action, the button's fields and the settings of the four services.
#pragma once

#include <string>

#include "editor/core/button_fields.h"

namespace qm::editor {

// The site settings shown for the payment services and the preferences shared by all.
struct ServiceFields {
    std::string merchantName;
    int unitPosition = 0;            // position in the unit list, 0 for "Oz"
    std::string linkMode = "False";  // "HyperText Link"
    std::string ppAccount, ppReturnURL, ppCancelURL, ppImageURL, ppMessageTitle, ppCurrency,
        ppHandling, ppAddInfo = "False", ppShipPerItem = "False";
    std::string tcoEmail, sellerNumber, receiptURL, backgroundColor, linkColor, textColor,
        tcoCurrency;
    std::string nochexEmail;
};

struct EditorState {
    int handle = -1;              // session handle, -1 without a session
    std::string function;         // "AddModifyShopping", "CheckoutShopping", "General|..."
    std::string page;             // scope "DOCUMENT"
    std::string filename;
    std::string buttonText;       // scope "BUTTON"
    std::string cart = "Quillmart";
    std::string action = "BuyQuillmart";
    std::string siteSettings;
    std::string checkAnswer;
    bool cancelMarker = false;    // the conversion question was answered "No"
    bool storedBefore = false;    // settings of some service were stored when the editor began
    std::string openedCart;       // the cart when the window was filled
    std::string wholePage;        // after a clean-up: the cleaned page, handed back whole
    size_t buttonOffset = 0;      // where the button text lies in `wholePage`
    ButtonFields fields;
    ServiceFields service;
};

// "BuyQuillmart", "BuyPayPal", "Buy2Checkout", "BuyNOCHEX" by cart name.
std::string BuyActionForCart(const std::string& cart);

}  // namespace qm::editor
