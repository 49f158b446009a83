// The checkout dialog's work by role: checkout buttons for the hosted cart and PayPal, and the
// set-up, order and technical-support pages of the menu.
#pragma once

#include <string>

#include "editor/core/cart_settings.h"
#include "editor/core/editor_state.h"
#include "editor/core/notifier.h"

namespace qm::editor {

enum class CheckoutRole { Checkout, PayPalCheckout, Setup, GetOrder, TechSupport };

// The caption that sets each role, and back ("Checkout" for an unknown caption).
std::string CaptionForRole(CheckoutRole role);
CheckoutRole RoleForCaption(const std::string& caption);

struct CheckoutInput {
    std::string id;         // chosen identifier (or PayPal account)
    std::string target;     // checkout target
    bool hyperTextLink = false;
};

struct CheckoutResult {
    bool handBack = false;  // `text` is the new button code for the session
    std::string text;
};

// The action and caption of a checkout session by cart; the refusal message for 2Checkout and
// NOCHEX, which have no checkout button.
std::string CheckoutActionForCart(const std::string& cart);
std::string NoCheckoutMessage(const std::string& cart);

// OK of the checkout dialog.
CheckoutResult RunCheckout(CheckoutRole role, EditorState& state, const CartSettings& settings,
                           const CheckoutInput& input, Notifier& notifier);

// The stored values of an identifier as "ProcessingURL=...&SiteDirectory=...&..." for support.
std::string TechSupportValues(const StoredEntry* entry);

// The service's page about a subject ("" for its home page), and its support mail address.
std::string ServiceHelpAddress(const std::string& subject);
std::string SupportMailAddress();
// The system information program named in the settings store, "" when there is none.
std::string SystemInfoProgram();

// Opens a web page or document ($QUILLMART_OPEN ADDRESS, else xdg-open), not waiting for it.
bool OpenWebPage(const std::string& address);

}  // namespace qm::editor
