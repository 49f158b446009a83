// The domain names that identify each cart's code in a page (configuration, one table) and the
// carts' display names.
#pragma once

#include <cstdint>
#include <string_view>

#include "quillmart/utility.h"

namespace qm {

struct CartDomain {
    std::string_view domain;  // compared as an exact substring
    int32_t cart;
};

// The hosted service's e-mail domain: stepped over whole, so a merchant's address is no hit.
inline constexpr std::string_view kHostedMailDomain = "@quillmart.com";

inline constexpr CartDomain kCartDomains[] = {
    {"quillmart.com", HOSTED_CART},  {"paypal.com", PAYPAL_CART},
    {"2checkout.com", TWOCHECKOUT_CART}, {"nochex.com", NOCHEX_CART},
    {"justaddcommerce", JAC_CART},   {"ccnow.com", CCNOW_CART},
};

// "UNDEFINED", "Quillmart", "PayPal", "2Checkout", "NOCHEX", "JAC", "CCNOW" by cart number;
// "UNDEFINED" for numbers outside the table.
std::string_view CartDisplayName(int32_t cart);

// The cart whose domain begins at `pos` of `text` (0 when none), with the domain's length.
// The hosted e-mail domain gives cart 0 and its own length, so callers step over it.
int32_t CartDomainAt(std::string_view text, size_t pos, size_t& length);

// Whether any cart domain (or the hosted e-mail domain) occurs in `text`. A text without one
// can name no cart, so callers need not read it further.
bool HasCartDomain(std::string_view text);

// Finds the cart domains of a text in order. The domains with a dot are found together from
// the dots of the text (one memchr pass, each dot tested against every such domain); a domain
// without a dot is searched on its own. Each next position is remembered, so a walk over a long
// page stays linear.
class CartDomainScanner {
public:
    struct Hit {
        size_t pos = std::string_view::npos;  // npos: no further domain
        size_t length = 0;
        int32_t cart = UNDEFINED_CART;        // 0 for the hosted e-mail domain
    };
    explicit CartDomainScanner(std::string_view text) : text_(text) {}
    // The first domain at or after `from`.
    Hit Next(size_t from);

private:
    // Entry 0 is the hosted e-mail domain, then the table's domains in order.
    static constexpr size_t kCount = sizeof(kCartDomains) / sizeof(kCartDomains[0]) + 1;
    struct Found {
        size_t pos = std::string_view::npos;
        size_t entry = 0;
    };
    // The first domain with a dot that begins at or after `from`.
    Found NextDotted(size_t from) const;

    std::string_view text_;
    Found dotted_;
    bool dottedSearched_ = false;
    size_t plain_[kCount] = {};  // next position of each domain without a dot
    bool plainSearched_[kCount] = {};
};

}  // namespace qm
