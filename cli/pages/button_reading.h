// Telling buttons from other cart links and forms: a link or form is a button when a cart
// service is recognised in it and it names an item, or when it is a checkout.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::cli {

struct ReadButton {
    int cart;            // the service (..._CART)
    bool checkout;
    std::string record;  // the exchange record read back
};

// The button in a link or form whose record was read back as `record`; nothing when the block
// is no button (no cart recognised, or neither an item nor a checkout).
// `form` says the block is a form (its cart is then also found as the form import finds it).
std::optional<ReadButton> ClassifyButton(std::string_view block, std::string record, bool form);

// Whether a link is a button, read back under the buy action.
bool IsLinkButton(std::string_view link);

}  // namespace qm::cli
