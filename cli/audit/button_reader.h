// Reading one button of a page (a link or a form) with the library's readers into the raw
// values the audit lists and checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::cli::audit {

struct ReadButton {
    int32_t cart = 0;         // the cart the block names (0: not a cart button)
    bool checkout = false;    // a checkout (review order) button, which has no item
    std::string account, item, description, price, buyMethod;
    std::string processingURL, siteDirectory;  // of a hosted-cart link
    std::vector<std::string> messages;  // what the reader showed as message boxes
};

// Message boxes of the library are answered with their safe button and not shown (the page
// check's and the readers' boxes become findings where they matter).
void SilenceMessages();

// The cart a link or form names, as the library's readers tell it (a form by its action, or a
// PayPal form posting to "#" by its fields).
int32_t BlockCart(std::string_view block, bool form);

// Reads a link ("<A ...</A>") or a form ("<FORM ...</FORM>") that names `cart`.
ReadButton ReadLink(std::string_view block, int32_t cart);
ReadButton ReadForm(std::string_view block, int32_t cart);

// The tag mapping a form of `cart` is imported with.
std::string_view FormMapping(int32_t cart);

}  // namespace qm::cli::audit
