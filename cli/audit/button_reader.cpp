// Reading one button with the library's readers; their message boxes are collected, not shown.
#include "cli/audit/button_reader.h"

#include "engine/model/records.h"
#include "engine/read/cart_domains.h"
#include "engine/read/form_import.h"
#include "engine/read/hypertext_reader.h"
#include "engine/read/url_escapes.h"
#include "engine/scan/tag_attributes.h"
#include "platform/text.h"
#include "quillmart/utility.h"

namespace qm::cli::audit {

namespace {

// A null pointer from the reader becomes an empty string, so every field of ReadButton can be
// filled without checks.
std::string Text(const char* text) { return text ? text : ""; }

// An account as the merchant typed it, without surrounding blanks.
std::string Trimmed(std::string text) {
    // Only space, tab, CR and LF are trimmed. An empty or all-blank text returns empty. For
    // example, "  ab \n" gives first 2 and last 3, so substr(2, 2) is "ab".
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The answer nobody gave: No, else Cancel, else OK; nothing is shown.
int SafeAnswer(void*, uint32_t, const char*, const char*, uint32_t style) {
    // The low four bits of a message box style pick its button set. Yes/No and Yes/No/Cancel boxes
    // get No, OK/Cancel boxes get Cancel, and any other set gets OK.
    const uint32_t buttons = style & 0xF;
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return IDNO;
    return buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
}

// Collects the reader's message boxes while one button is read.
struct MessageCollector {
    // This is a reference into the ReadButton being filled, so the collector must not outlive that
    // button; ReadLink and ReadForm keep both in the same scope.
    std::vector<std::string>& messages;
    explicit MessageCollector(std::vector<std::string>& into) : messages(into) {
        // The hook receives this collector as its context, so Collect can find the vector to
        // append to.
        QmSetMessageBoxHook(&Collect, this);
    }
    // The destructor puts back the silent SafeAnswer hook with no context. Boxes after the read
    // are still answered but no longer collected, and no hook is left pointing at a dead
    // collector.
    ~MessageCollector() { SilenceMessages(); }
    static int Collect(void* context, uint32_t owner, const char* text, const char* caption, uint32_t style) {
        // A null text is kept as an empty entry, so the number of messages matches the number of
        // boxes.
        static_cast<MessageCollector*>(context)->messages.emplace_back(text ? text : "");
        return SafeAnswer(nullptr, owner, text, caption, style);
    }
};

// The VALUE of the form's INPUT named `name` (any case), or empty.
std::string InputValue(std::string_view form, std::string_view name) {
    // The search skips the six characters of "<INPUT" and resumes after each tag it has already
    // inspected.
    for (size_t at = FindNoCase(form, "<INPUT"); at != std::string_view::npos; at = FindNoCase(form, "<INPUT", at + 6)) {
        std::string_view fieldName, value;
        ForEachAttribute(form, at + 6, [&](std::string_view key, std::string_view text) {
            if (EqualsNoCase(key, "name")) fieldName = text;
            else if (EqualsNoCase(key, "value")) value = text;
        });
        // The first INPUT whose name matches wins. A matching INPUT that has no VALUE gives an
        // empty string.
        if (EqualsNoCase(fieldName, name)) return std::string(value);
    }
    return {};
}

}  // namespace

void SilenceMessages() { QmSetMessageBoxHook(&SafeAnswer, nullptr); }

// A link is handed to RecognizeCart only when HasCartDomain finds a cart domain in it; any other
// link is UNDEFINED_CART at once.
int32_t BlockCart(std::string_view block, bool form) {
    if (form) return FormCart(block);
    return HasCartDomain(block) ? RecognizeCart(block, 0, false, false) : UNDEFINED_CART;
}

// A cart that has no mapping of its own is imported with kOwnFormMapping.
std::string_view FormMapping(int32_t cart) {
    std::string_view mapping = CartMapping(cart);
    return mapping.empty() ? kOwnFormMapping : mapping;
}

ReadButton ReadLink(std::string_view block, int32_t cart) {
    ReadButton button;
    button.cart = cart;
    // The collector is constructed before the reader call and destroyed on return, so every box
    // raised while reading lands in button.messages.
    MessageCollector collector(button.messages);
    int selection = -1, images = 0;
    WebSite site = EmptyWebSite();
    std::string special;
    const Image& image = GetHypertextData(block, selection, images, site, {&special, 1000});
    // Hosted-cart links carry the merchant ID; links of every other cart carry the account ID
    // meant for those carts.
    button.account = Text(cart == HOSTED_CART ? site.pMerchantID : site.pNonQuillmartCartID);
    button.processingURL = Text(site.pProcessingURL);
    button.siteDirectory = Text(site.pSiteDirectory);
    button.item = Text(image.pID);
    button.description = Text(image.pDescription);
    button.price = Text(image.pPrice);
    // A PayPal link counts as checkout when its text contains the case-sensitive substring
    // "display=", even if the reader did not mark the image as a review-order button.
    button.checkout = image.nType == IMAGE_REVIEW_ORDER ||
                      (cart == PAYPAL_CART && block.find("display=") != std::string_view::npos);
    button.buyMethod = button.checkout ? "Checkout" : Text(image.pAddToOrderMethod);
    // The keys are tried in the order listed and the first one present wins. The value runs to the
    // next &, quote, apostrophe, space or >, or else to the end of the block. For example,
    // "business=abc&amount=1" gives "abc" before decoding.
    if (cart != HOSTED_CART && button.account.empty()) {
        // A payment link without an item number loses its account in the reader; read it again.
        for (const char* key : {"business=", "x_Login=", "email="}) {
            size_t at = block.find(key);
            if (at == std::string_view::npos) continue;
            size_t start = at + std::string_view(key).size();
            size_t end = block.find_first_of("&\"' >", start);
            std::string account(block.substr(start, end == std::string_view::npos ? block.size() - start : end - start));
            // The string is decoded in place and then cut to the length the decoder returns.
            account.resize(DecodeStandardEscapes(account.data()));  // as the link readers decode it
            button.account = std::move(account);
            break;
        }
    }
    // Trimming is done last, so an account from either the reader or the fallback is compared
    // without blanks.
    button.account = Trimmed(button.account);
    return button;
}

ReadButton ReadForm(std::string_view block, int32_t cart) {
    ReadButton button;
    button.cart = cart;
    MessageCollector collector(button.messages);
    int selection = -1, images = 0;
    WebSite site = EmptyWebSite();
    std::string special;
    // The form is converted with the tag mapping of its cart, the same one FormMapping reports.
    const Image& image = ConvertFormData(block, selection, images, site, {&special, 1000}, FormMapping(cart));
    button.account = cart == HOSTED_CART ? Text(site.pMerchantID) : Text(site.pNonQuillmartCartID);
    // A hosted form whose merchant ID the converter left empty gets it from a MerchantID INPUT
    // instead.
    if (cart == HOSTED_CART && button.account.empty()) button.account = InputValue(block, "MerchantID");
    button.item = Text(image.pID);
    button.description = Text(image.pDescription);
    button.price = Text(image.pPrice);
    // The INPUT name is matched in any case, but its value must be exactly "Checkout".
    button.checkout = image.nType == IMAGE_REVIEW_ORDER ||
                      (cart == HOSTED_CART && InputValue(block, "BuyMethod") == "Checkout");
    button.buyMethod = button.checkout ? "Checkout" : Text(image.pAddToOrderMethod);
    button.account = Trimmed(button.account);
    return button;
}

}  // namespace qm::cli::audit
