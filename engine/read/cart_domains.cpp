// The carts' display names and the domain test at one position of a page.
#include "engine/read/cart_domains.h"

#include <cstring>

namespace qm {

std::string_view CartDisplayName(int32_t cart) {
    static constexpr std::string_view kNames[] = {"UNDEFINED", "Quillmart", "PayPal", "2Checkout",
                                                  "NOCHEX",    "JAC",       "CCNOW"};
    return cart >= 0 && cart < 7 ? kNames[cart] : kNames[0];
}

int32_t CartDomainAt(std::string_view text, size_t pos, size_t& length) {
    length = 0;
    if (pos >= text.size()) return UNDEFINED_CART;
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

namespace {

constexpr size_t kEntries = sizeof(kCartDomains) / sizeof(kCartDomains[0]) + 1;

constexpr std::string_view DomainOf(size_t entry) {
    return entry == 0 ? kHostedMailDomain : kCartDomains[entry - 1].domain;
}
int32_t CartOf(size_t entry) { return entry == 0 ? UNDEFINED_CART : kCartDomains[entry - 1].cart; }

// Where each domain's first dot lies (npos: none), worked out once at compile time.
struct DotTable {
    size_t offset[kEntries] = {};
    bool follows[256] = {};  // the characters that come right after a domain's dot
};

constexpr DotTable MakeDotTable() {
    DotTable table;
    for (size_t i = 0; i < kEntries; ++i) {
        std::string_view domain = DomainOf(i);
        table.offset[i] = domain.find('.');
        if (table.offset[i] != std::string_view::npos && table.offset[i] + 1 < domain.size())
            table.follows[static_cast<unsigned char>(domain[table.offset[i] + 1])] = true;
    }
    return table;
}

constexpr DotTable kDots = MakeDotTable();

// The first domain with a dot that begins at or after `from` (its start and table entry).
// A domain's text before its first dot holds no dot, so a domain anchored at a later dot of
// the text always begins after an earlier dot: the first dot with a match gives the first hit.
size_t FindDotted(std::string_view text, size_t from, size_t& entry) {
    const char* base = text.data();
    const size_t size = text.size();
    size_t pos = from;
    while (pos < size) {
        const void* dot = std::memchr(base + pos, '.', size - pos);
        if (!dot) break;
        size_t at = static_cast<size_t>(static_cast<const char*>(dot) - base);
        pos = at + 1;
        // Most dots of a page (file names, prices) are followed by no domain's next letter.
        if (pos >= size || !kDots.follows[static_cast<unsigned char>(base[pos])]) continue;
        size_t best = std::string_view::npos;
        for (size_t i = 0; i < kEntries; ++i) {
            size_t offset = kDots.offset[i];
            if (offset == std::string_view::npos || at < from + offset) continue;
            std::string_view domain = DomainOf(i);
            size_t start = at - offset;
            if (start >= best || size - start < domain.size()) continue;
            if (std::memcmp(base + start, domain.data(), domain.size()) == 0) {
                best = start;
                entry = i;
            }
        }
        if (best != std::string_view::npos) return best;
    }
    return std::string_view::npos;
}

}  // namespace

CartDomainScanner::Found CartDomainScanner::NextDotted(size_t from) const {
    Found found;
    found.pos = FindDotted(text_, from, found.entry);
    return found;
}

bool HasCartDomain(std::string_view text) {
    size_t entry = 0;
    if (FindDotted(text, 0, entry) != std::string_view::npos) return true;
    for (size_t i = 0; i < kEntries; ++i)
        if (kDots.offset[i] == std::string_view::npos && text.find(DomainOf(i)) != std::string_view::npos)
            return true;
    return false;
}

CartDomainScanner::Hit CartDomainScanner::Next(size_t from) {
    if (!dottedSearched_ || (dotted_.pos != std::string_view::npos && dotted_.pos < from)) {
        dotted_ = NextDotted(from);
        dottedSearched_ = true;
    }
    Found best = dotted_;
    for (size_t i = 0; i < kEntries; ++i) {
        if (kDots.offset[i] != std::string_view::npos) continue;
        std::string_view domain = DomainOf(i);
        if (!plainSearched_[i] || (plain_[i] != std::string_view::npos && plain_[i] < from)) {
            plain_[i] = text_.find(domain, from);
            plainSearched_[i] = true;
        }
        if (plain_[i] < best.pos || (plain_[i] == best.pos && i < best.entry)) best = Found{plain_[i], i};
    }
    Hit hit;
    if (best.pos == std::string_view::npos) return hit;
    hit.pos = best.pos;
    hit.length = DomainOf(best.entry).size();
    hit.cart = CartOf(best.entry);
    return hit;
}

}  // namespace qm
