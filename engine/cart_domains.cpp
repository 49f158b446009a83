// The carts' display names and the domain test at one position of a page.
#include "engine/cart_domains.h"

namespace qm {

// Indexes a table of seven names by cart number; any number outside 0 to 6, such as -1 or 9, gets
// entry 0, "UNDEFINED".
std::string_view CartDisplayName(int32_t cart) {
    static constexpr std::string_view kNames[] = {"UNDEFINED", "Quillmart", "PayPal", "2Checkout",
                                                  "NOCHEX",    "JAC",       "CCNOW"};
    return cart >= 0 && cart < 7 ? kNames[cart] : kNames[0];
}

// A miss leaves length 0. The hosted mail domain returns UNDEFINED_CART with a non-zero length, so
// a caller can step over it, unlike a plain miss. Table entries are tried in order and the first
// prefix match wins.
int32_t CartDomainAt(std::string_view text, size_t pos, size_t& length) {
    length = 0;
    if (pos >= text.size()) return UNDEFINED_CART;
    // The filter is case-sensitive and must list the first byte of every domain tested below, or
    // that domain can never match.
    switch (text[pos]) {  // the first letters of the domains: most positions stop here
        case '@': case 'q': case 'p': case '2': case 'n': case 'j': case 'c': break;
        default: return UNDEFINED_CART;
    }
    std::string_view rest = text.substr(pos);
    if (rest.starts_with(kHostedMailDomain)) {
        length = kHostedMailDomain.size();
        return UNDEFINED_CART;
    }
    for (const CartDomain& entry : kCartDomains) {
        if (rest.starts_with(entry.domain)) {
            length = entry.domain.size();
            return entry.cart;
        }
    }
    return UNDEFINED_CART;
}

// Slot 0 is the mail domain and slot i is table entry i-1. A slot's cached hit is searched again
// only when the slot is unsearched or its hit lies before `from`, so calls must not move `from`
// backwards. On equal positions the lower slot wins, because the test is strict.
CartDomainScanner::Hit CartDomainScanner::Next(size_t from) {
    Hit best;
    for (size_t i = 0; i < kCount; ++i) {
        std::string_view domain = i == 0 ? kHostedMailDomain : kCartDomains[i - 1].domain;
        if (!searched_[i] || (next_[i] != std::string_view::npos && next_[i] < from)) {
            next_[i] = text_.find(domain, from);
            searched_[i] = true;
        }
        if (next_[i] < best.pos) {
            best.pos = next_[i];
            best.length = domain.size();
            best.cart = i == 0 ? UNDEFINED_CART : kCartDomains[i - 1].cart;
        }
    }
    return best;
}

}  // namespace qm
