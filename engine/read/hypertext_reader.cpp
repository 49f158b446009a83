// Reading button code back: bounds of the selected block, cart recognition, the hosted cart's
// query pairs and the three payment-service readers.
//
// The block is copied into the reader's buffer; pairs are split at "&" first and then decoded
// in place, so an encoded "&" or "=" inside a value stays part of that value.
#include "engine/read/hypertext_reader.h"

#include <cstring>

#include "platform/text.h"
#include "platform/trace.h"
#include "engine/model/attribute_forms.h"
#include "engine/read/cart_domains.h"
#include "engine/model/markers.h"
#include "engine/model/records.h"
#include "engine/read/url_escapes.h"
#include "engine/model/value_sets.h"
#include "platform/message_box.h"

namespace qm {

namespace {

// The one reader state behind Reader(), ResetReader() and GetHypertextData. Record fields point
// into its copy, identifier and texts, so the next read or reset leaves earlier records pointing
// at replaced text.
ReaderState g_reader;

constexpr const char* kCaption = "Quillmart Utility DLL";
constexpr std::string_view kCgiBin = "cgi-bin/";
constexpr std::string_view kXclick = "xclick/";
constexpr std::string_view kPopupScript = "javascript:window.open('";
// Attribute keys are this text followed by exactly one slot character, such as
// "itemAttributeList1".
constexpr std::string_view kAttributeKey = "itemAttributeList";

// Calls f(key, value) for each "key=value" pair of the query [query, end): a pair runs to the
// next "&" or double quote; a pair without "=" is skipped. Key and value are cut and decoded in
// place.
// A javascript: link is percent-decoded once by the browser before its script runs, so the
// writers escape "&" there as "%2526"; "%25" is taken back to "%" first.
void DecodeScriptPercent(char* text) {
    // The output never runs ahead of the input, so decoding in place is possible. Example: "%2526"
    // becomes "%26", which DecodeUrlEscapes later turns into "&".
    char* out = text;
    for (const char* in = text; *in;) {
        if (in[0] == '%' && in[1] == '2' && in[2] == '5') {
            *out++ = '%';
            in += 3;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

// For "a=1&b&c=2" the callback sees ("a","1") and ("c","2"); "b" is skipped. A pair also ends at a
// double quote, so the closing quote of an attribute ends the query.
template <typename F>
void ForEachPair(char* query, char* end, F&& f, bool scriptLink = false) {
    char* pos = query;
    while (pos < end && *pos) {
        char* pairEnd = pos;
        while (pairEnd < end && *pairEnd && *pairEnd != '&' && *pairEnd != '"') ++pairEnd;
        // When the pair ended at a separator, the next pair starts just past it; at the end or at
        // a NUL, `next` stays on the cut point and the loop stops.
        char* next = pairEnd < end && *pairEnd ? pairEnd + 1 : pairEnd;
        *pairEnd = '\0';  // a pair never runs past the block end: end < copy end holds a byte
        // A link written into HTML by hand separates its pairs with "&amp;"; the writers never
        // use it, so the entity's tail is no part of the key.
        if (std::strncmp(pos, "amp;", 4) == 0) pos += 4;
        // Only the first "=" splits the pair: "x=1=2" gives key "x" and value "1=2".
        char* equals = std::strchr(pos, '=');
        if (equals) {
            *equals = '\0';
            // The script step runs before the URL step, so "%2526" becomes "&" and not "%26".
            if (scriptLink) {
                DecodeScriptPercent(pos);
                DecodeScriptPercent(equals + 1);
            }
            DecodeUrlEscapes(pos);
            DecodeUrlEscapes(equals + 1);
            // Key and value point into the caller's buffer. Callers that store them keep them only
            // as long as that buffer is left unchanged.
            f(static_cast<const char*>(pos), static_cast<const char*>(equals + 1));
        }
        pos = next;
    }
}

// Cuts the query that begins at `query` at its first double or single quote (or at `end`).
char* CutQuery(char* query, char* end) {
    // The NUL is written at the stop position, even when that position is `end`. The returned
    // pointer is the end used by ForEachPair.
    char* pos = query;
    while (pos < end && *pos && *pos != '"' && *pos != '\'') ++pos;
    *pos = '\0';
    return pos;
}

// Looks only inside [from, end) and gives nullptr rather than npos when the word is missing.
char* Find(char* from, char* end, std::string_view word) {
    std::string_view text(from, static_cast<size_t>(end - from));
    size_t at = text.find(word);
    return at == std::string_view::npos ? nullptr : from + at;
}

// Reads digits up to the first non-digit: "640px" gives 640, and "" or "px" gives 0. The check
// runs after each digit, so the 64-bit value never exceeds INT32_MAX*10+9, and larger numbers come
// out as INT32_MAX.
int32_t LeadingDigits(const char* value) {
    int64_t number = 0;
    while (*value >= '0' && *value <= '9') {
        number = number * 10 + (*value++ - '0');
        if (number > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(number);
}

bool Equal(const char* a, std::string_view b) { return std::string_view(a) == b; }

using PairMapper = const char* (*)(const char* key, const char* value, Image& image);

// The common frame of the payment-service readers.
const char* ReadPaymentLink(char* start, char* end, Image& image, bool acceptXclick,
                            PairMapper map) {
    // A missing or empty range returns before the record is touched.
    if (!start || !end || start >= end) return nullptr;
    char* question = Find(start, end, "?");
    char* query = question ? question + 1 : nullptr;
    if (acceptXclick) {
        // For a PayPal "xclick/" path, the pairs are read from just after that word when it
        // appears before any "?" or when there is no "?".
        char* xclick = Find(start, end, kXclick);
        if (xclick && (!question || xclick < question)) query = xclick + kXclick.size();
    }
    // This is set before the query check, so a link without a query still leaves a fixed quantity.
    // PayPal's "undefined_quantity" pair can later change it to edit.
    image.pQuantityMethod = kQuantityFixed.data();
    if (!query) return nullptr;
    char* queryEnd = CutQuery(query, end);
    const char* account = nullptr;
    // If the account key occurs more than once, the last occurrence is returned.
    ForEachPair(query, queryEnd, [&](const char* key, const char* value) {
        if (const char* found = map(key, value, image)) account = found;
    });
    return account;
}

// Only "business" yields the account. "shipping" and "shipping2" write the same field, so the
// later one in the query wins. Unknown keys are ignored.
const char* MapPayPal(const char* key, const char* value, Image& image) {
    std::string_view k(key);
    if (k == "business") return value;
    if (k == "item_number") image.pID = value;
    else if (k == "item_name") image.pDescription = value;
    else if (k == "amount") image.pPrice = value;
    else if (k == "add") image.pQty = value;
    else if (k == "undefined_quantity") image.pQuantityMethod = kQuantityEdit.data();
    else if (k == "shipping" || k == "shipping2") image.pShippingAmount = value;
    else if (k == "pounds") image.pShippingMeasure = value;
    else if (k == "on0") image.pAttribute[0] = value;
    else if (k == "on1") image.pAttribute[1] = value;
    else if (k == "on2") image.pAttribute[2] = value;
    return nullptr;
}

const char* Map2Checkout(const char* key, const char* value, Image& image) {
    std::string_view k(key);
    // For 2Checkout links the account comes from "x_Login".
    if (k == "x_Login") return value;
    if (k == "x_Invoice_Num") image.pID = value;
    else if (k == "x_Description") image.pDescription = value;
    else if (k == "x_Amount") image.pPrice = value;
    return nullptr;
}

const char* MapNochex(const char* key, const char* value, Image& image) {
    std::string_view k(key);
    // For NOCHEX links the account comes from "email".
    if (k == "email") return value;
    if (k == "itemID") image.pID = value;
    else if (k == "description") image.pDescription = value;
    else if (k == "amount") image.pPrice = value;
    return nullptr;
}

// Bounds of the button inside the copy: a whole form, or the last anchor (to its "</A>" or its
// last picture). Counts the pictures.
struct Bounds {
    // start == end means no button was found; GetHypertextData then returns an empty record.
    size_t start = 0, end = 0;
};

Bounds FindBounds(std::string_view copy, int& imageCount) {
    Bounds bounds;
    // A block that starts with a form is taken whole: start 0, end the copy size. No pictures are
    // counted.
    if (StartsWithNoCase(copy, 0, markers::kForm)) {
        bounds.end = copy.size();
        return bounds;
    }
    size_t pos = 0;
    while (pos < copy.size()) {
        size_t lt = copy.find('<', pos);
        if (lt == std::string_view::npos) break;
        pos = lt;
        // Each later anchor replaces the start, so the last anchor wins. Example: "<A ..><IMG
        // a><IMG b></A>" gives imageCount 2 and an end at the second "<IMG".
        if (StartsWithNoCase(copy, pos, markers::kLink)) {
            bounds.start = pos;
            bool metImage = false;
            size_t walk = pos + markers::kLink.size();
            bool closed = false;
            while ((walk = copy.find('<', walk)) != std::string_view::npos) {
                if (StartsWithNoCase(copy, walk, markers::kLinkEnd)) {
                    walk += markers::kLinkEnd.size();
                    // Only an anchor without a picture ends after its "</A>" and counts as one
                    // picture itself.
                    if (!metImage) {
                        ++imageCount;
                        bounds.end = walk;
                    }
                    closed = true;
                    break;
                }
                if (StartsWithNoCase(copy, walk, markers::kImg)) {
                    ++imageCount;
                    metImage = true;
                    bounds.end = walk;
                }
                ++walk;
            }
            // An unclosed anchor runs to the end of the copy and ends the scan.
            if (!closed) {
                bounds.end = copy.size();
                break;
            }
            pos = walk;
            continue;
        }
        // Pictures outside anchors are counted but do not move the bounds.
        if (StartsWithNoCase(copy, pos, markers::kImg)) ++imageCount;
        ++pos;
    }
    return bounds;
}

// Empty keys or values are dropped. The 3 covers "&", "=" and the caller's terminator. A pair that
// would not fit is skipped whole rather than cut: with size 20, text 10, key 3 and value 4,
// 10+3+4+3 = 20 is not less than 20, so the pair is dropped.
void AppendSpecial(SpecialCommandsBuffer special, const char* key, const char* value) {
    if (!special.text || !*key || !*value) return;
    size_t keyLength = std::strlen(key), valueLength = std::strlen(value);
    if (special.text->size() + keyLength + valueLength + 3 >= special.size) return;
    *special.text += '&';
    special.text->append(key, keyLength);
    *special.text += '=';
    special.text->append(value, valueLength);
}

void StoreAttribute(Image& image, std::deque<std::string>& texts, char slotChar, const char* value) {
    // "1" to "9" and ":" name the slots 1 to 10; other characters name no slot and are dropped.
    if (slotChar < '1' || slotChar > ':') return;
    // '1' maps to slot 0 and ':' maps to slot 9.
    size_t slot = static_cast<size_t>(slotChar - '1');
    // An unchanged value is stored directly. A rewritten one is kept in `texts`; deque push_back
    // keeps the addresses of earlier elements, so their c_str pointers stay valid.
    std::string current = CurrentAttributeForm(value);
    if (current == value) {
        image.pAttribute[slot] = value;
        return;
    }
    texts.push_back(std::move(current));
    image.pAttribute[slot] = texts.back().c_str();
}

}  // namespace

// Pairs are applied in query order, so for most keys a later pair overrides an earlier one.
void ApplyHostedPair(Image& image, std::deque<std::string>& texts, WebSite& site,
                     SpecialCommandsBuffer special, const char* key, const char* value) {
    std::string_view k(key);
    if (k == "SiteDirectory") site.pSiteDirectory = value;
    else if (k == "MerchantID") site.pMerchantID = value;
    else if (k == "itemID") {
        // An item ID defaults the method to review-and-checkout only when no BuyMethod pair has
        // already set one.
        image.pID = value;
        if (!*image.pAddToOrderMethod) image.pAddToOrderMethod = kBuyReviewCheckout.data();
    } else if (k == "itemDescription") image.pDescription = value;
    else if (k == "itemTaxable") image.pTaxable = value;
    else if (k == "itemPrice") image.pPrice = value;
    else if (k == "itemShippingAmount") image.pShippingAmount = value;
    else if (k == "itemShippingMeasure") image.pShippingMeasure = value;
    else if (k == "itemMaxQtyDigits") image.pMaxQtyDigits = value;
    else if (k == "itemQty") {
        image.pQty = value;
        // A later itemQtyMethod pair can still replace this fixed method.
        image.pQuantityMethod = kQuantityFixed.data();
    } else if (k == "popupWidth") image.nPopupWidth = LeadingDigits(value);
    else if (k == "popupHeight") image.nPopupHeight = LeadingDigits(value);
    else if (k.size() == kAttributeKey.size() + 1 && k.starts_with(kAttributeKey))
        StoreAttribute(image, texts, k.back(), value);
    else if (k == "itemExtend1") {
        if (Equal(value, "NoRepeat")) image.bNoRepeat = 1;
    } else if (k == "BuyMethod") {
        std::string_view v(value);
        if (v == "StayPut") image.pAddToOrderMethod = kBuyStayPut.data();
        else if (v == "AddAndCheckout") image.pAddToOrderMethod = kBuyReviewCheckout.data();
        else if (v == "AddPopUp") image.pAddToOrderMethod = kBuyAddPopUp.data();
        else if (v == "Checkout") image.nType = IMAGE_REVIEW_ORDER;
    } else if (k == "itemQtyMethod") image.pQuantityMethod = value;
    else if (k == "ReviewCheckoutTarget") image.pReviewCheckoutTarget = value;
    else if (k == "NoResponse" || k == "ProductFilename" || k == "AffiliateCode" ||
             k == "Generator" || k == "DocEditor" || k == "NeedStep2Input" || k == "PopUpInput") {
        // carried by the link but not part of the record
    } else if (k.starts_with(kAttributeKey)) {
        // an attribute key without a slot character
    } else {
        // Any key not listed above goes to the caller's extra-commands text.
        AppendSpecial(special, key, value);
    }
}

namespace {

// Processing URL and query pairs of a hosted-cart link or form starting at `start`.
void ReadHostedLink(ReaderState& state, WebSite& site, SpecialCommandsBuffer special,
                    size_t start, size_t end) {
    // `text` and `copy` view the same buffer, so a NUL written through `text` does not change
    // copy.size(), and later finds still see the bytes after it.
    char* text = state.copy.data();
    std::string_view copy(state.copy);
    size_t pos = start;
    bool scriptLink = false;
    // For an anchor, the "=", blanks and quotes after the link marker are skipped, along with a
    // popup-script prefix, so the processing URL starts at the address itself.
    if (StartsWithNoCase(copy, pos, markers::kLink)) {
        pos += markers::kLink.size();
        while (pos < copy.size() && (copy[pos] == '=' || copy[pos] == ' ' || copy[pos] == '"'))
            ++pos;
        if (StartsWithNoCase(copy, pos, kPopupScript)) {
            pos += kPopupScript.size();
            scriptLink = true;
        }
    }
    // Without "cgi-bin/" there is no hosted link, and the site record is left as it was.
    size_t cgi = copy.find(kCgiBin, pos);
    if (cgi == std::string_view::npos) return;
    size_t question = copy.find('?', cgi + kCgiBin.size());
    // Cutting just before "cgi-bin/" makes the processing URL run from the address start up to
    // that folder.
    text[cgi] = '\0';
    site.pProcessingURL = text + pos;
    // A "?" missing from the block, or sitting at its last byte, leaves no pairs to read.
    if (question == std::string_view::npos || question + 1 >= end) return;
    char* query = text + question + 1;
    char* queryEnd = CutQuery(query, text + end);
    ForEachPair(query, queryEnd, [&](const char* key, const char* value) {
        ApplyHostedPair(state.image, state.texts, site, special, key, value);
    }, scriptLink);
}

// Example: cart "NOCHEX" and account "a" give "NOCHEX|a". The merchant ID points at the whole text
// and the foreign cart ID points 7 bytes in, at "a". A null account leaves that tail empty.
void SetIdentifier(ReaderState& state, WebSite& site, std::string_view cart, const char* account) {
    state.identifier.assign(cart);
    state.identifier += '|';
    if (account) state.identifier += account;
    site.pMerchantID = state.identifier.c_str();
    site.pNonQuillmartCartID = state.identifier.c_str() + cart.size() + 1;
}

}  // namespace

ReaderState& Reader() { return g_reader; }

void ResetReader() { g_reader = ReaderState{}; }

// A hosted cart found first is replaced by a later payment or foreign cart, while a second,
// different non-hosted cart only warns. Example: PayPal then 2Checkout keeps PayPal.
int32_t RecognizeCart(std::string_view text, size_t from, bool lastWins, bool warn) {
    int32_t found = UNDEFINED_CART;
    // Without lastWins the search ends at the first "?" that no domain covers.
    size_t stop = lastWins ? std::string_view::npos : text.find('?', from);
    // Domains after the "?" are never taken, so the search need not look there.
    if (stop != std::string_view::npos) text = text.substr(0, stop);
    CartDomainScanner domains(text);
    for (size_t pos = from; pos < text.size();) {
        CartDomainScanner::Hit hit = domains.Next(pos);
        // Without lastWins, no hit at or after the first "?" is taken.
        if (hit.pos == std::string_view::npos || hit.pos > stop) break;
        pos = hit.pos + hit.length;
        if (hit.cart == UNDEFINED_CART) continue;  // the hosted e-mail domain
        if (lastWins || found == UNDEFINED_CART || found == HOSTED_CART) {
            found = hit.cart;
        } else if (hit.cart != found && hit.cart != HOSTED_CART && warn) {
            std::string message = "ERROR Data for two shopping carts in file.  These are cart ";
            message += CartDisplayName(found);
            message += ", ";
            message += CartDisplayName(hit.cart);
            message += ".";
            platform::ShowMessageBox(0, message, kCaption, MB_OK);
        }
    }
    return found;
}

size_t FindLinkEnd(std::string_view text, size_t from) {
    const char* data = text.data();
    size_t pos = from;
    while (pos + markers::kLinkEnd.size() <= text.size()) {
        // The length covers only the positions where a whole end marker still fits, so
        // StartsWithNoCase never reads past the text.
        const void* hit = std::memchr(data + pos, '<', text.size() - markers::kLinkEnd.size() + 1 - pos);
        if (!hit) break;
        pos = static_cast<size_t>(static_cast<const char*>(hit) - data);
        if (StartsWithNoCase(text, pos, markers::kLinkEnd)) return pos;
        ++pos;
    }
    return std::string_view::npos;
}

const char* GetPayPalHypertextData(char* start, char* end, Image& image) {
    // Only the PayPal reader accepts the "xclick/" path form.
    return ReadPaymentLink(start, end, image, true, MapPayPal);
}

const char* Get2CheckoutHypertextData(char* start, char* end, Image& image) {
    return ReadPaymentLink(start, end, image, false, Map2Checkout);
}

const char* GetNochexHypertextData(char* start, char* end, Image& image) {
    return ReadPaymentLink(start, end, image, false, MapNochex);
}

Image& GetHypertextData(std::string_view block, int& selection, int& imageCount, WebSite& site,
                        SpecialCommandsBuffer special) {
    // Every output is reset before the scan, so a failed read leaves empty texts rather than the
    // previous button's.
    ReaderState& state = g_reader;
    state.copy.assign(block);
    state.texts.clear();
    if (special.text) special.text->clear();
    InitImage(state.image);
    site.pProcessingURL = site.pSiteDirectory = site.pMerchantID = site.pSiteSettings = kEmptyText;
    site.pNonQuillmartCartID = kEmptyText;
    site.nCartType = UNDEFINED_CART;
    selection = -1;
    imageCount = 0;

    Bounds bounds = FindBounds(state.copy, imageCount);
    selection = 0;
    state.image.nType = IMAGE_ADD_ITEM;
    // When there is no button, the result is an add-item record with all fields empty.
    if (bounds.start == bounds.end) return state.image;

    // The cart search starts at the button and covers the copy up to its first "?".
    int32_t cart = RecognizeCart(state.copy, bounds.start, false, true);
    site.nCartType = cart;
    // A null foreign cart ID stays for undefined, JAC, CCNOW and hosted carts; only the payment
    // carts set it through SetIdentifier.
    site.pNonQuillmartCartID = nullptr;
    char* start = state.copy.data() + bounds.start;
    char* end = state.copy.data() + bounds.end;
    switch (cart) {
        case UNDEFINED_CART:
            return state.image;
        case JAC_CART:
            platform::ShowMessageBox(0, "ERROR: JAC Cart not yet supported.", kCaption, MB_OK);
            return state.image;
        case CCNOW_CART:
            platform::ShowMessageBox(0, "ERROR: CCNOW Cart not yet supported.", kCaption, MB_OK);
            return state.image;
        case PAYPAL_CART: {
            const char* account = GetPayPalHypertextData(start, end, state.image);
            // A PayPal link without an item number is not read as a PayPal button: the cart type
            // falls back to undefined and no identifier is set.
            if (*state.image.pID) SetIdentifier(state, site, "PayPal", account);
            else site.nCartType = UNDEFINED_CART;
            return state.image;
        }
        case TWOCHECKOUT_CART:
            SetIdentifier(state, site, "2Checkout", Get2CheckoutHypertextData(start, end, state.image));
            return state.image;
        case NOCHEX_CART:
            SetIdentifier(state, site, "NOCHEX", GetNochexHypertextData(start, end, state.image));
            return state.image;
        default:
            break;
    }
    // Hosted and any other cart types are read as hosted-cart links.
    ReadHostedLink(state, site, special, bounds.start, bounds.end);
    // A form, whose pictures FindBounds does not count, still counts as one button picture when it
    // yielded an item ID.
    if (imageCount == 0 && *state.image.pID) imageCount = 1;
    return state.image;
}

}  // namespace qm
