// The exchange record of a selected picture or block, the error records, the page settings of
// the last checked page and the button-type answer.
#include "engine/read/exchange_record.h"

#include <array>
#include <cstring>
#include <vector>

#include "common/tag_finder.h"
#include "platform/text.h"
#include "engine/model/attribute_forms.h"
#include "engine/model/button_state.h"
#include "engine/read/cart_domains.h"
#include "engine/scan/cleanup.h"
#include "engine/read/form_import.h"
#include "engine/model/markers.h"
#include "engine/model/records.h"
#include "engine/scan/scan.h"
#include "engine/scan/tag_attributes.h"
#include "platform/message_box.h"

namespace qm {

namespace {

// File-wide state shared by the calls below: the page settings that SetPageSettings fills in and
// the record builders fall back on, and the page variables that GetShoppingData reads into.
ExchangeState g_exchanges;

constexpr const char* kCaption = "Quillmart Utility DLL";
constexpr std::string_view kNoAction = "BstrGetHypertextData, No action.";
constexpr std::string_view kMerchantKey = "&MerchantID=";
constexpr size_t kTechSupportMerchantLimit = 31;
constexpr int kTechSupportIndicator = -4;

std::string_view Text(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Keeps at most bufferSize - 1 characters, as a terminated buffer of that size would hold. For
// example, size 4 keeps "abc" of "abcdef". A null text gives an empty string.
std::string Cut(const char* text, size_t bufferSize) {
    std::string_view value = Text(text);
    return std::string(value.substr(0, std::min(value.size(), bufferSize - 1)));
}

// Values are quoted and comma-separated, and the value is inserted as it stands.
void AppendValue(std::string& record, std::string_view value) {
    if (!record.empty()) record += ',';
    record += '"';
    record += value;
    record += '"';
}

// Every attribute takes exactly two record values, split at its first '|'. For example,
// "Size|S,M,L" gives "Size" and "S,M,L". No bar gives the whole text and an empty value, and a
// null attribute gives two empty values.
void AppendAttribute(std::string& record, const char* attribute) {
    std::string_view text = Text(attribute);
    size_t bar = text.find('|');
    AppendValue(record, text.substr(0, bar));
    AppendValue(record, bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1));
}

// Tests for the display names that CartAndAccount puts at the start of a merchant value.
bool StartsWithPaymentCart(std::string_view merchant) {
    return merchant.starts_with("PayPal") || merchant.starts_with("2Checkout") ||
           merchant.starts_with("NOCHEX");
}

// Builds the display name, a bar and the account. For example, the PayPal cart with account "shop"
// gives "PayPal|shop".
std::string CartAndAccount(int32_t cart, std::string_view account) {
    std::string text(CartDisplayName(cart));
    text += '|';
    text += account;
    return text;
}

// A block whose first button tag is a FORM (before any link) is a form button.
bool HoldsForm(std::string_view block) {
    // No form marker gives false, and so does a link marker anywhere before the first form marker.
    size_t form = FindNoCase(block, markers::kForm);
    return form != std::string_view::npos && FindNoCase(block.substr(0, form), markers::kLink) == std::string_view::npos;
}

}  // namespace

ExchangeState& Exchanges() { return g_exchanges; }
void ResetExchanges() { g_exchanges = ExchangeState{}; }

void ResetPageSettings() { g_exchanges.page = PageSettings{}; }

// Each field is cut to its PageSettings buffer size. Later records fall back on these values when
// a block names no merchant.
void SetPageSettings(const WebSite& site) {
    PageSettings& page = g_exchanges.page;
    page.processingURL = Cut(site.pProcessingURL, PageSettings::kUrlSize);
    page.siteDirectory = Cut(site.pSiteDirectory, PageSettings::kDirectorySize);
    page.merchantID = Cut(site.pMerchantID, PageSettings::kMerchantSize);
    page.siteSettings = Cut(site.pSiteSettings, PageSettings::kSettingsSize);
    page.account = Cut(site.pNonQuillmartCartID, PageSettings::kAccountSize);
    page.cart = site.nCartType;
}

// -1 gives no image and -2 gives multiple images. Any other value, including the -3 passed for an
// image inside a link, gives the inside-link token.
std::string_view ErrorToken(int indicator) {
    if (indicator == -1) return "ERROR_NO_IMAGE";
    if (indicator == -2) return "ERROR_MULTIPLE_IMAGES";
    return "ERROR_IMAGE_INSIDE_LINK";
}

// Writes valueCount values: the token first, "1" at value 31 (where ExchangeRecord writes the
// quantity) and empty values everywhere else. When the count is below 31 there is no "1".
std::string ErrorRecord(std::string_view token, size_t valueCount) {
    std::string record;
    for (size_t i = 1; i <= valueCount; ++i)
        AppendValue(record, i == 1 ? token : i == 31 ? std::string_view("1") : std::string_view());
    return record;
}

// The order is fixed. Three site values, four item values, three attributes at two values each,
// then the rest, puts the quantity at value 31. A shopping record adds one empty value after it.
// Any other count adds the popup width, the popup height and the review target.
std::string ExchangeRecord(const WebSite& site, const Image& image, size_t valueCount) {
    std::string record;
    record.reserve(512);
    AppendValue(record, Text(site.pProcessingURL));
    AppendValue(record, Text(site.pSiteDirectory));
    AppendValue(record, Text(site.pMerchantID));
    AppendValue(record, Text(image.pID));
    AppendValue(record, Text(image.pDescription));
    AppendValue(record, Text(image.pTaxable));
    AppendValue(record, Text(image.pPrice));
    for (size_t i = 0; i < 3; ++i) AppendAttribute(record, image.pAttribute[i]);
    AppendValue(record, Text(image.pShippingAmount));
    AppendValue(record, Text(image.pShippingMeasure));
    AppendValue(record, Text(image.pMaxQtyDigits));
    AppendValue(record, Text(image.pButtonFilename));
    AppendValue(record, Text(image.pExtraText2));
    AppendValue(record, Text(image.pExtraText3));
    AppendValue(record, Text(image.pExtraText4));
    AppendValue(record, Text(image.pExtraText5));
    AppendValue(record, Text(image.pExtraText1));
    AppendValue(record, Text(image.pImageFilename));
    AppendValue(record, Text(image.pImageWidth));
    AppendValue(record, Text(image.pImageHeight));
    AppendValue(record, Text(image.pExtraText6));
    AppendValue(record, Text(image.pExtraText7));
    AppendValue(record, Text(image.pAddToOrderMethod));
    AppendValue(record, Text(image.pQuantityMethod));
    AppendValue(record, image.bNoRepeat ? "True" : "False");
    AppendValue(record, Text(image.pQty));
    if (valueCount == kShoppingRecordValues) {
        AppendValue(record, "");
        return record;
    }
    AppendValue(record, std::to_string(image.nPopupWidth));
    AppendValue(record, std::to_string(image.nPopupHeight));
    AppendValue(record, Text(image.pReviewCheckoutTarget));
    return record;
}

// Works on a cleaned copy of the page. An image inside a link is an error before any reading.
// Otherwise a negative selection becomes the error for its value (none or several), and images are
// read into the shared page variables.
std::string GetShoppingData(std::string_view pageText, const char* fileName) {
    std::string page(pageText);
    bool imageInsideLink = false;
    CleanUpHtmlCode(page, Text(fileName), imageInsideLink);
    if (imageInsideLink) return ErrorRecord(ErrorToken(-3), kShoppingRecordValues);
    WebSite site = EmptyWebSite();
    int selected = -1, count = 0;
    Image* images = GetShoppingImages(g_exchanges.pageVariables, page, site, selected, count);
    if (selected < 0 || !images) return ErrorRecord(ErrorToken(selected), kShoppingRecordValues);
    return ExchangeRecord(site, images[selected], kShoppingRecordValues);
}

namespace {

// Takes the merchant after "&MerchantID=" up to the next '&' or 31 characters, whichever comes
// first. For example, "&MerchantID=shop42&x=1" gives "shop42". When that is empty and the page has
// a cart, the page's cart and account are used instead. The merchant goes in value 3 and "1" in
// value 31.
std::string TechSupportRecord(std::string_view block) {
    std::string merchant;
    size_t at = block.find(kMerchantKey);
    if (at != std::string_view::npos) {
        std::string_view rest = block.substr(at + kMerchantKey.size());
        merchant = std::string(rest.substr(0, std::min(rest.find('&'), kTechSupportMerchantLimit)));
    }
    const PageSettings& page = g_exchanges.page;
    if (merchant.empty() && page.cart != UNDEFINED_CART) merchant = CartAndAccount(page.cart, page.account);
    std::string record;
    for (size_t i = 1; i <= kHypertextRecordValues; ++i)
        AppendValue(record, i == 3 ? std::string_view(merchant) : i == 31 ? std::string_view("1") : std::string_view());
    return record;
}

}  // namespace

// A null action shows a message box and returns the message text instead of a record. TechSupport
// is answered before the empty-block check, so it works with an empty block.
std::string GetHypertextRecord(std::string_view block, SpecialCommandsBuffer special,
                               const char* action, const char* defaultSpecialCommands) {
    if (!action) {
        platform::ShowMessageBox(0, kNoAction, kCaption, MB_OK);
        return std::string(kNoAction);
    }
    std::string_view act(action);
    if (act == "TechSupport") return TechSupportRecord(block);
    if (block.empty()) return ErrorRecord(ErrorToken(-1), kHypertextRecordValues);

    WebSite site = EmptyWebSite();
    int selection = -1, images = 0;
    const Image* image = &GetHypertextData(block, selection, images, site, special);
    std::string formAccount;
    // The block read found no product ID, so the cart is worked out instead: a form's own cart
    // first, then the cart recognized from the text.
    if (!*image->pID) {
        const bool form = HoldsForm(block);
        const int32_t formCart = form ? FormCart(block) : UNDEFINED_CART;
        site.nCartType = formCart != UNDEFINED_CART ? formCart : RecognizeCart(block, 0, true, false);
        const int32_t cart = site.nCartType;
        // PayPal is converted as a link or a form. The hosted cart, 2Checkout and NOCHEX are
        // converted only as forms.
        if (cart == PAYPAL_CART || (form && (cart == HOSTED_CART || cart == TWOCHECKOUT_CART || cart == NOCHEX_CART))) {
            image = &ConvertFormData(block, selection, images, site, special, CartMapping(cart));
            // A payment form's seller is the button's account, as a payment link's is.
            if (cart != HOSTED_CART && site.pNonQuillmartCartID && *site.pNonQuillmartCartID) {
                // formAccount is declared at function scope so that site.pMerchantID keeps
                // pointing at live text until the record is built.
                formAccount = CartAndAccount(cart, site.pNonQuillmartCartID);
                site.pMerchantID = formAccount.c_str();
            }
        }
    }
    if (selection < 0) return ErrorRecord(ErrorToken(selection), kHypertextRecordValues);

    // Values 1 to 3, with the page's settings when the block names no merchant.
    std::string url(Text(site.pProcessingURL)), directory(Text(site.pSiteDirectory));
    std::string merchant(Text(site.pMerchantID));
    const PageSettings& page = g_exchanges.page;
    // Fallbacks for an empty merchant. With no page cart, only BuyPayPal gets "PayPal|" and the
    // block's account. BuyQuillmart and Checkout take all three hosted values from the page. Any
    // other action gets the page's cart and account.
    if (merchant.empty()) {
        if (page.cart == UNDEFINED_CART) {
            if (act == "BuyPayPal") merchant = "PayPal|" + std::string(Text(site.pNonQuillmartCartID));
        } else if (act == "BuyQuillmart" || act == "Checkout") {
            url = page.processingURL;
            directory = page.siteDirectory;
            merchant = page.merchantID;
        } else {
            merchant = CartAndAccount(page.cart, page.account);
        }
    }
    // A copy of the site whose three pointers refer to the local strings, which outlive the
    // ExchangeRecord call.
    WebSite values = site;
    values.pProcessingURL = url.c_str();
    values.pSiteDirectory = directory.c_str();
    values.pMerchantID = merchant.c_str();
    std::string record = ExchangeRecord(values, *image, kHypertextRecordValues);

    // The default commands go into the caller's buffer only under four conditions. The merchant
    // must not be a payment cart, the buffer must be empty, the image must have no product ID, and
    // the text must be shorter than the buffer size, which leaves room for a terminator.
    if (!StartsWithPaymentCart(merchant) && defaultSpecialCommands && *defaultSpecialCommands &&
        special.text && special.text->empty() && !*image->pID) {
        std::string_view commands(defaultSpecialCommands);
        if (commands.size() < special.size) special.text->assign(commands);
    }
    return record;
}

// Conversion values are cleared before reading and passed to the writers after it, even when the
// selection then turns out to be an error.
std::string ConvertFormRecord(std::string_view form, SpecialCommandsBuffer special,
                              const char* action, std::string_view mapping) {
    ClearConversionValues();
    WebSite site = EmptyWebSite();
    int selection = -1, images = 0;
    mapping = ChooseFormMapping(form, mapping, {});
    Image& image = ConvertFormData(form, selection, images, site, special, mapping);
    PassConversionValuesToWriters();
    if (selection < 0) return ErrorRecord(ErrorToken(selection), kHypertextRecordValues);
    // A payment form's seller is the button's account, as in reading.
    const int32_t cart = MappingCart(mapping, form);
    std::string formAccount;
    // Unlike GetHypertextRecord, a merchant ID already read from the form is kept and only an
    // empty one is replaced.
    if ((cart == PAYPAL_CART || cart == TWOCHECKOUT_CART || cart == NOCHEX_CART) && Text(site.pMerchantID).empty() &&
        site.pNonQuillmartCartID && *site.pNonQuillmartCartID) {
        formAccount = CartAndAccount(cart, site.pNonQuillmartCartID);
        site.pMerchantID = formAccount.c_str();
    }
    // For AddToOrderOld, each filled attribute is rewritten in the current form. The rewritten
    // text is kept in the import state's list, and the image slot is pointed at it.
    if (action && std::string_view(action) == "AddToOrderOld") {
        ImportState& imports = Imports();
        for (size_t i = 0; i < 3; ++i) {
            const char* attribute = image.pAttribute[i];
            if (!attribute || !*attribute) continue;
            imports.texts.push_back(CurrentAttributeForm(attribute));
            image.pAttribute[i] = imports.texts.back().c_str();
        }
    }
    return ExchangeRecord(site, image, kHypertextRecordValues);
}

// Gives an empty string when no default is set.
std::string DefaultSpecialCommandsText() {
    return Buttons().defaultSpecialCommands.value_or(std::string());
}

namespace {

// The tags that set what the button-type walk reads: forms and anchors.
constexpr std::array<std::string_view, 2> kTypeTags = {"FO", "A"};

// The button-type walk over one block.
class ButtonTypeWalk {
public:
    explicit ButtonTypeWalk(std::string_view block) : text_(block) {}

    // Alternates between two steps: find the next cart domain, then read every form and anchor tag
    // before it, so the kind and the anchor positions reflect the text up to that domain. JAC or
    // CCNOW ends the walk at once. A later hosted or PayPal hit overwrites an earlier one. The
    // hosted e-mail domain matches no branch and is simply stepped over.
    void Run() {
        CartDomainScanner domains(text_);
        TagFinder tags(text_, kTypeTags);
        size_t pos = 0;
        while (pos < text_.size()) {
            CartDomainScanner::Hit hit = domains.Next(pos);
            // The tags before the next domain set the input kind and the places of forms and
            // anchors.
            size_t limit = std::min(hit.pos, text_.size());
            for (size_t lt = tags.Next(pos); lt < limit; lt = tags.Next(lt + 1)) Tag(lt);
            if (hit.pos == std::string_view::npos) return;
            if (hit.cart == JAC_CART || hit.cart == CCNOW_CART) {
                Take(hit.cart == JAC_CART ? "justaddcommerce" : "ccnow", hit.cart);
                return;
            }
            if (hit.cart == HOSTED_CART) Take("quillmart", HOSTED_CART);
            else if (hit.cart == PAYPAL_CART) PayPalHit();
            else if (otherPayment == UNDEFINED_CART && (hit.cart == TWOCHECKOUT_CART || hit.cart == NOCHEX_CART))
                otherPayment = hit.cart;
            // Steps past the domain so that the next search starts after it.
            pos = hit.pos + hit.length;
        }
    }

    std::string_view word;
    std::string_view wordKind;
    int32_t cart = UNDEFINED_CART;
    int32_t otherPayment = UNDEFINED_CART;  // the first 2Checkout or NOCHEX code, not answered

private:
    // A second character of 'f' counts only when the full form marker matches. For 'a', the kind
    // becomes Hypertext, but the anchor position is kept only when a space follows. So "<A HREF"
    // is kept, while "<ABBR" only sets the kind.
    void Tag(size_t pos) {
        const char second = pos + 1 < text_.size() ? ToLowerAscii(text_[pos + 1]) : '\0';
        if (second != 'f' && second != 'a') return;  // most tags set nothing
        if (StartsWithNoCase(text_, pos, markers::kForm)) {
            kind_ = "Form";
            forms_.push_back(pos);
        } else if (pos + 1 < text_.size() && ToLowerAscii(text_[pos + 1]) == 'a') {
            kind_ = "Hypertext";
            if (pos + 2 < text_.size() && text_[pos + 2] == ' ') lastAnchor_ = pos;
        }
    }

    void Take(std::string_view cartWord, int32_t number) {
        word = cartWord;
        wordKind = kind_;
        cart = number;
    }

    // A PayPal domain counts when a form before it names "item_name", or when the nearest
    // anchor before it carries an item number.
    void PayPalHit() {
        // Each form is looked at once; the next "</FORM>" and "item_name" are remembered, so
        // unclosed forms cost no second pass over the page.
        for (; formsChecked_ < forms_.size(); ++formsChecked_) {
            size_t start = forms_[formsChecked_];
            // The form end is searched again only when it was never searched or lies before this
            // form. npos is kept, so an unclosed form never triggers a rescan. "item_name" is
            // handled the same way. Once any form has its item name before the form end,
            // payPalForm_ stays true.
            if (formEnd_ == std::string_view::npos - 1 || (formEnd_ != std::string_view::npos && formEnd_ < start))
                formEnd_ = FindNoCase(text_, markers::kFormEnd, start);
            if (itemName_ == std::string_view::npos - 1 || (itemName_ != std::string_view::npos && itemName_ < start))
                itemName_ = FindItemName(start);
            if (itemName_ != std::string_view::npos && itemName_ < formEnd_) payPalForm_ = true;
        }
        if (payPalForm_) Take("paypal", PAYPAL_CART);
        if (lastAnchor_ == std::string_view::npos) return;
        if (lastAnchor_ != anchorRead_) {
            anchorRead_ = lastAnchor_;
            // The anchor is parsed only when it differs from the last one read, so several PayPal
            // domains inside one anchor cost a single parse.
            size_t length = TagEnd(text_, lastAnchor_) - lastAnchor_;  // a quoted ">" does not end it
            // One buffer serves every anchor: the reader cuts the tag in place.
            std::string& tag = anchorCopy_;
            tag.assign(text_.substr(lastAnchor_, std::min(length, kAnchorLimit)));
            Image scratch;
            InitImage(scratch);
            GetPayPalHypertextData(tag.data(), tag.data() + tag.size(), scratch);
            // The anchor carries an item when the PayPal reader set a non-empty ID in the scratch
            // image.
            anchorHasItem_ = *scratch.pID != '\0';
        }
        if (anchorHasItem_) Take("paypal", PAYPAL_CART);
    }

    // The first "item_name" (any case) at or after `from`, found from its "_", a rarer byte of
    // a page than its first letters.
    size_t FindItemName(size_t from) const {
        constexpr std::string_view kItemName = "item_name";
        constexpr size_t kUnderscore = 4;
        const char* data = text_.data();
        // Starting four bytes past `from` keeps each candidate start (the underscore minus four)
        // at or after `from`. For example, "item_name" at 10 is found from its '_' at 14.
        size_t pos = from + kUnderscore;
        while (pos < text_.size()) {
            const void* hit = std::memchr(data + pos, '_', text_.size() - pos);
            if (!hit) break;
            pos = static_cast<size_t>(static_cast<const char*>(hit) - data);
            if (StartsWithNoCase(text_, pos - kUnderscore, kItemName)) return pos - kUnderscore;
            ++pos;
        }
        return std::string_view::npos;
    }

    static constexpr size_t kAnchorLimit = 2000;  // characters of an opening tag that are read
    size_t formEnd_ = std::string_view::npos - 1;  // npos - 1: not searched yet
    size_t itemName_ = std::string_view::npos - 1;
    size_t anchorRead_ = std::string_view::npos;
    bool anchorHasItem_ = false;
    std::string anchorCopy_;
    std::string_view text_;
    std::string_view kind_ = "Hypertext";
    std::vector<size_t> forms_;
    size_t formsChecked_ = 0;
    bool payPalForm_ = false;
    size_t lastAnchor_ = std::string_view::npos;
};

}  // namespace

// Both outputs are reset first. An empty block gives KeepSettings and no cart word gives NoButton.
// The hosted cart gives QuillmartButton, and a word equal to `currentInput` gives KeepSettings.
// Otherwise the word and its kind are joined, as in "paypal,Form".
std::string DetermineButtonType(std::string_view block, const char* currentInput, int32_t* cart,
                                int32_t* otherPayment) {
    if (cart) *cart = UNDEFINED_CART;
    if (otherPayment) *otherPayment = UNDEFINED_CART;
    if (block.empty()) return "KeepSettings";
    ButtonTypeWalk walk(block);
    walk.Run();
    if (cart) *cart = walk.cart;
    if (otherPayment) *otherPayment = walk.otherPayment;
    if (walk.word.empty()) return "NoButton";
    if (walk.word == "quillmart") return "QuillmartButton";
    if (currentInput && walk.word == currentInput) return "KeepSettings";
    std::string answer(walk.word);
    answer += ',';
    answer += walk.wordKind;
    return answer;
}

}  // namespace qm
