// Page checks against the default settings, the remembered check, and the marker repair.
#include "engine/page/page_check.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/tag_finder.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "engine/read/cart_domains.h"
#include "engine/scan/cleanup.h"
#include "engine/read/exchange_record.h"
#include "engine/read/hypertext_reader.h"
#include "engine/model/markers.h"
#include "engine/model/records.h"
#include "engine/page/page_convert.h"

namespace qm {

namespace {

// State kept across CheckData calls: the remembered file and settings that let a repeated check
// return at once, and the first merchant the link walk met. ResetChecks clears it.
CheckState g_checks;

// kSuccess answers when nothing has to be asked; kCleanUp answers when the marker repair would
// change the page.
constexpr std::string_view kSuccess = "Success";
constexpr std::string_view kCleanUp = "CLEANUP";
constexpr std::string_view kSuffix = " for all buttons in file";
constexpr std::string_view kNonQuillmartCart =
    "CONVERT_CART|This file currently has non-Quillmart shopping cart code. Convert shopping cart code in file?";
constexpr std::string_view kCannotEdit =
    "CONVERT_CART|This file currently has shopping cart code that connot be edited using this program. "
    "Convert to code that can be edited?";
constexpr std::string_view kConvertOld =
    "CONVERT_1|Do you want to convert your html file to Quillmart new button code version 2.02";
constexpr std::string_view kRepairTrace =
    "You can submit your file before and after clean up by clicking on Quillmart | Technical Support.";

// A null field becomes nullopt, so that an absent value stays distinct from an empty one.
std::optional<std::string> Optional(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// "...\"%s\"...\"%s\"...%s..." filled with two values and the suffix, cut to the answer buffer.
std::string Question(std::string_view head, std::string_view current, std::string_view middle,
                     std::string_view fallback, std::string_view tail) {
    std::string text(head);
    text += current;
    text += middle;
    text += fallback;
    text += tail;
    // The text is cut one byte short of kAnswerSize, leaving room for the terminating NUL.
    if (text.size() >= CheckState::kAnswerSize) text.resize(CheckState::kAnswerSize - 1);
    return text;
}

// The names come from CartDisplayName, so an unknown cart number shows as "UNDEFINED".
std::string CartQuestion(int32_t linkCart, int32_t defaultCart) {
    return Question("CONVERT_CART|This button currently uses \"", CartDisplayName(linkCart),
                    "\" shopping cart.  Default is set to \"", CartDisplayName(defaultCart),
                    std::string("\". Use Default shopping cart") + std::string(kSuffix) + "? 828");
}

// Only two non-empty, non-null values that differ count. A missing or empty value on either side
// never triggers a question.
bool Differs(const char* link, const char* fallback) {
    return link && fallback && *link && *fallback && std::strcmp(link, fallback) != 0;
}

// A field that is null now matches whatever was remembered; a non-null field must equal the
// remembered text exactly. The cart type must always match.
bool SameAsRemembered(const RegistryData& parsed, const RememberedSettings& kept) {
    auto same = [](const char* now, const std::optional<std::string>& then) {
        return !now || (then && *then == now);
    };
    return parsed.nCartType == kept.cart && same(parsed.pNonQuillmartCartID, kept.account) &&
           same(parsed.pProcessingURL, kept.processingURL) &&
           same(parsed.pSiteDirectory, kept.siteDirectory) && same(parsed.pMerchantID, kept.merchantID) &&
           same(parsed.pBuyButtonMethod, kept.buyMethod) && same(parsed.pQuantityMethod, kept.quantityMethod) &&
           same(parsed.pPopUpWidthValue, kept.popUpWidth) && same(parsed.pPopUpHeightValue, kept.popUpHeight);
}

// The texts are copied because `parsed` points into a working string that dies when CheckData
// returns.
RememberedSettings Remember(const RegistryData& parsed) {
    RememberedSettings kept;
    kept.cart = parsed.nCartType;
    kept.account = Optional(parsed.pNonQuillmartCartID);
    kept.processingURL = Optional(parsed.pProcessingURL);
    kept.siteDirectory = Optional(parsed.pSiteDirectory);
    kept.merchantID = Optional(parsed.pMerchantID);
    kept.buyMethod = Optional(parsed.pBuyButtonMethod);
    kept.quantityMethod = Optional(parsed.pQuantityMethod);
    kept.popUpWidth = Optional(parsed.pPopUpWidthValue);
    kept.popUpHeight = Optional(parsed.pPopUpHeightValue);
    return kept;
}

// The repair walk over a copy of the page.
class MarkerRepairer {
public:
    // Repairs erase from this copy only; the caller's page is not touched.
    explicit MarkerRepairer(std::string_view page) { result_.page.assign(page); }

    // Each Step returns where the search for the next '<' resumes. After an erase it returns the
    // same position, so the text that moved into place is examined.
    MarkerRepair Run() {
        std::string& text = result_.page;
        size_t pos = 0;
        while ((pos = text.find('<', pos)) != std::string::npos) pos = Step(pos);
        return std::move(result_);
    }

private:
    // The codes are: 1 a second selection start, 2 a selection end with no start, 3 a block start
    // whose end does not come first, 4 a block closed without a FORM, 5 a block end with no open
    // block. Only the last code is kept.
    void Correct(int code) {
        result_.corrected = true;
        result_.lastCode = code;
        WriteTrace(kRepairTrace);
    }
    bool At(size_t pos, std::string_view word) const { return StartsWithNoCase(result_.page, pos, word); }
    // Whether a block end comes before the next block start, looking from `from`. The next end
    // and start are remembered until the text changes, so a page of many blocks is searched once.
    bool EndComesFirst(size_t from) {
        // A cached npos stays valid until an erase, which resets the cache.
        auto next = [&](size_t& cached, std::string_view word) {
            if (!cacheValid_ || (cached != std::string::npos && cached < from))
                cached = FindNoCase(result_.page, word, from);
            return cached;
        };
        // After an erase both positions are searched anew from `from`.
        if (!cacheValid_) nextEnd_ = nextStart_ = 0;
        size_t end = next(nextEnd_, markers::kCartBlockEnd);
        size_t start = next(nextStart_, markers::kCartBlockStart);
        cacheValid_ = true;
        // Trace: for two block starts followed by one end, the first start sees the second start
        // before the end, so this returns false and that start is removed.
        return end != std::string::npos && (start == std::string::npos || end < start);
    }
    // Every erase shifts later positions, so the cached finds are invalidated.
    void Erase(size_t pos, size_t length) {
        result_.page.erase(pos, length);
        cacheValid_ = false;
    }
    // Removes the open block's start tag (to its ">") and returns where the walk goes on.
    size_t DropBlockStart() {
        std::string& text = result_.page;
        size_t start = *block_;
        size_t close = text.find('>', start);
        // An opening tag without its ">" loses only its name, never the rest of the page.
        Erase(start, close == std::string::npos ? markers::kCartBlockStart.size() : close + 1 - start);
        block_.reset();
        // The walk resumes where the removed tag began.
        return start;
    }

    size_t Step(size_t pos) {
        std::string& text = result_.page;
        // Only tags that begin with these letters matter; most tags of a page stop here.
        const char second = pos + 1 < text.size() ? ToLowerAscii(text[pos + 1]) : '\0';
        const char third = pos + 2 < text.size() ? ToLowerAscii(text[pos + 2]) : '\0';
        switch (second) {
            case 'q': case 'f': case '!': break;
            // An IMG matters only while a block is open.
            case 'i': if (block_) break; return pos + 1;
            case '/': if (third == 'q' || third == 'f') break; return pos + 1;
            default: return pos + 1;
        }
        // Each tag is compared only with the markers that begin with its letters.
        if (second == 'q') {
            if (At(pos, markers::kSelectionStart)) {
                // A selection start while one is already open is removed.
                if (selection_) {
                    Erase(pos, markers::kSelectionStart.size());
                    Correct(1);
                    return pos;
                }
                selection_ = true;
                return pos + markers::kSelectionStart.size();
            }
            if (At(pos, markers::kCartBlockStart)) {
                // The search starts after the tag's name, so this start is not found as the next
                // start.
                if (EndComesFirst(pos + markers::kCartBlockStart.size())) {
                    block_ = pos;
                    formSeen_ = false;
                    return pos + markers::kCartBlockStart.size();
                }
                // A block start with no end before the next start is removed up to its '>'.
                size_t close = text.find('>', pos);
                Erase(pos, close == std::string::npos ? markers::kCartBlockStart.size() : close + 1 - pos);
                Correct(3);
                return pos;
            }
            return pos + 1;
        }
        if (second == '/' && third == 'q') {
            if (At(pos, markers::kSelectionEnd)) {
                // A selection end with no open selection is removed.
                if (!selection_) {
                    Erase(pos, markers::kSelectionEnd.size());
                    Correct(2);
                    return pos;
                }
                selection_ = false;
                return pos + markers::kSelectionEnd.size();
            }
            if (At(pos, markers::kCartBlockEnd)) {
                // A block end with no open block is removed.
                if (!block_) {
                    Erase(pos, markers::kCartBlockEnd.size());
                    Correct(5);
                    return pos;
                }
                // Only the start tag is dropped here. The walk then returns to that spot, meets
                // this end tag with no block open, and removes it as code 5, so such a block ends
                // with lastCode 5.
                if (!formSeen_) {
                    Correct(4);
                    return DropBlockStart();
                }
                block_.reset();
                return pos + markers::kCartBlockEnd.size();
            }
            return pos + 1;
        }
        if (second == 'f' || second == '/') {  // "/" here is followed by "f"
            if (At(pos, markers::kForm) || At(pos, markers::kFormEnd)) {
                // Any FORM or /FORM tag counts; formSeen_ is reset at each kept block start, so
                // only forms after the start matter for the block.
                formSeen_ = true;
                return pos + (At(pos, markers::kForm) ? markers::kForm.size() : markers::kFormEnd.size());
            }
            return pos + 1;
        }
        if (second == 'i') {  // only inside a block
            if (At(pos, markers::kImg)) {
                // The search starts at the IMG itself. If another block start comes before any
                // end, the open block's start tag is dropped.
                if (EndComesFirst(pos)) return pos + markers::kImg.size();
                Correct(3);
                return DropBlockStart();
            }
            return pos + 1;
        }
        // Comments are skipped whole, so markers inside them are never repaired. An unclosed
        // comment ends the walk.
        if (At(pos, markers::kCommentStart)) {  // second == '!'
            size_t end = text.find(markers::kCommentEnd, pos + markers::kCommentStart.size());
            return end == std::string::npos ? text.size() : end + markers::kCommentEnd.size();
        }
        return pos + 1;
    }

    MarkerRepair result_;
    // selection_ is true between selection markers, formSeen_ records a form since the open
    // block's start, and block_ holds that start's position.
    bool selection_ = false, formSeen_ = false;
    bool cacheValid_ = false;
    size_t nextEnd_ = 0, nextStart_ = 0;
    std::optional<size_t> block_;
};

// The tags the link walk acts on: cart blocks and links.
constexpr std::array<std::string_view, 5> kLinkWalkTags = {"Q", "/Q", "A ", "A\r", "A\n"};

// Step 8 of the check: the walk over the links of the prepared page.
class LinkWalk {
public:
    // The walk keeps references to the page, the defaults and the answer, so all three must
    // outlive Run.
    LinkWalk(std::string_view page, const RegistryData& defaults, bool newButton, std::string& answer)
        : page_(page), defaults_(defaults), newButton_(newButton), answer_(answer) {}

    void Run() {
        TagFinder tags(page_, kLinkWalkTags);
        size_t pos = 0;
        while ((pos = tags.Next(pos)) < page_.size()) {
            // Only tags that begin "</q", "<Q" or "<a" matter; the finder skips most others.
            const char second = pos + 1 < page_.size() ? ToLowerAscii(page_[pos + 1]) : '\0';
            if (second != '/' && second != 'q' && second != 'a') {
                ++pos;
                continue;
            }
            // "</" matters only when 'q' follows.
            if (second == '/' && (pos + 2 >= page_.size() || ToLowerAscii(page_[pos + 2]) != 'q')) {
                ++pos;
                continue;
            }
            // Either block marker sets the old-code question, and the walk goes on, so a later
            // link may replace it. The end marker is compared without case and the start marker
            // exactly.
            if (StartsWithNoCase(page_, pos, markers::kCartBlockEnd)) {
                answer_ = kConvertOld;
                pos += markers::kCartBlockEnd.size();
            } else if (page_.compare(pos, markers::kCartBlockStart.size(), markers::kCartBlockStart) == 0) {
                answer_ = kConvertOld;
                pos += markers::kCartBlockStart.size();
            } else if (IsLinkStart(pos)) {
                // The end is searched only within kLinkLimit bytes of the link. Without an end the
                // link runs to that limit or the page's end, and its length never exceeds
                // kLinkLimit.
                size_t end = FindLinkEnd(page_.substr(0, std::min(page_.size(), pos + CheckState::kLinkLimit)), pos);
                size_t length = end == std::string_view::npos
                                    ? std::min(page_.size() - pos, CheckState::kLinkLimit)
                                    : end + markers::kLinkEnd.size() - pos;
                length = std::min(length, CheckState::kLinkLimit);
                // A false return from Link ends the walk and keeps its answer.
                if (!Link(page_.substr(pos, length))) return;
                // Advancing two bytes lets tags inside the link be scanned as well.
                pos += 2;
            } else {
                ++pos;
            }
        }
    }

private:
    // The letter must be followed by a space, CR or LF, so "<abbr" is not a link.
    bool IsLinkStart(size_t pos) const {
        if (pos + 2 >= page_.size() || ToLowerAscii(page_[pos + 1]) != 'a') return false;
        char c = page_[pos + 2];
        return c == ' ' || c == '\r' || c == '\n';
    }

    // Returns false when the walk ends.
    bool Link(std::string_view link) {
        // A link without any cart domain reads as no cart: it is not read at all.
        if (!HasCartDomain(link)) return true;
        // Each link is read into a fresh site record, with the special buffer emptied.
        WebSite site = EmptyWebSite();
        int selection = 0, images = 0;
        special_.clear();
        const Image& image = GetHypertextData(link, selection, images, site, {&special_, 1000});
        // A link that yields no cart is skipped.
        if (site.nCartType == UNDEFINED_CART) return true;
        // The first link that names a cart sets the page settings when none are set yet.
        if (Exchanges().page.cart == UNDEFINED_CART) SetPageSettings(site);
        if (!site.pMerchantID || !*site.pMerchantID) return true;
        // A cart unlike the default asks the cart question but continues, so a later link's
        // question can replace it.
        if (site.nCartType != defaults_.nCartType) {
            // A buy link without item number is left by the conversion: nothing to ask.
            if (image.nType == IMAGE_ADD_ITEM && !*image.pID) return true;
            answer_ = CartQuestion(site.nCartType, defaults_.nCartType);
            return true;
        }
        // Only hosted links are compared field by field.
        if (site.nCartType != HOSTED_CART) return true;
        // The identifier is compared first, then the processing URL, then the directory; each
        // mismatch ends the walk with its question.
        if (Differs(site.pMerchantID, defaults_.pMerchantID)) {
            answer_ = Question("CONVERT_ID|This button currently uses Shopping Cart ID \"", site.pMerchantID,
                               "\".  Default is set to \"", defaults_.pMerchantID,
                               std::string("\". Use default ID") + std::string(kSuffix) + "? 831");
            return false;
        }
        if (Differs(site.pProcessingURL, defaults_.pProcessingURL)) {
            answer_ = Question("CONVERT_ID|This button currently uses Processing URL \"", site.pProcessingURL,
                               "\".  Default is set to \"", defaults_.pProcessingURL,
                               std::string("\". Use default URL") + std::string(kSuffix) + "?");
            return false;
        }
        if (Differs(site.pSiteDirectory, defaults_.pSiteDirectory)) {
            answer_ = Question("CONVERT_ID|This button currently uses site directory \"", site.pSiteDirectory,
                               "\".  Default is set to \"", defaults_.pSiteDirectory,
                               std::string("\". Use default Directory") + std::string(kSuffix) + "?");
            return false;
        }
        // The first matching hosted link that finds no answer yet records its merchant and answers
        // "MerchantID=<id>". Later links then find a non-empty answer and reach the method check.
        if (answer_.empty()) {
            Checks().firstMerchant = site.pMerchantID;
            answer_ = Question("MerchantID=", site.pMerchantID, "", "", "");
            return true;
        }
        // The method is compared only for an existing button, and only once an answer is set; a
        // mismatch ends the walk.
        if (!newButton_ && Differs(image.pAddToOrderMethod, defaults_.pBuyButtonMethod)) {
            answer_ = Question("CONVERT_METHOD|This button currently uses \"", image.pAddToOrderMethod,
                               "\" method.  Default is set to \"", defaults_.pBuyButtonMethod,
                               std::string("\". Use default method") + std::string(kSuffix) + "?");
            return false;
        }
        return true;
    }

    std::string_view page_;
    const RegistryData& defaults_;
    bool newButton_;
    std::string& answer_;
    std::string special_;
};

// Commented-out code asks nothing: the check's copy of the page has its comments blanked.
void BlankComments(std::string& page) {
    // Each comment, from "<!--" through "-->", or to the end when unclosed, becomes spaces of the
    // same length, so every other position stays where it was.
    for (size_t at = page.find(markers::kCommentStart); at != std::string::npos; at = page.find(markers::kCommentStart, at)) {
        size_t end = markers::CommentEnd(page, at);
        std::fill(page.begin() + static_cast<std::ptrdiff_t>(at), page.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        at = end;
    }
}

}  // namespace

CheckState& Checks() { return g_checks; }
void ResetChecks() { g_checks = CheckState{}; }

MarkerRepair RepairCartMarkers(std::string_view page) { return MarkerRepairer(page).Run(); }

// Order matters: the marker repair, the remembering, the cleanup, the conversion test and then the
// link walk. A null file name returns Success without resetting the page settings; null settings
// return Success after the reset.
std::string CheckData(std::string_view page, const char* fileName, const char* siteSettings,
                      const char* selectedBlock) {
    if (!fileName) return std::string(kSuccess);
    ResetPageSettings();
    if (!siteSettings) return std::string(kSuccess);

    bool newButton = false;
    if (selectedBlock && *selectedBlock) {
        WebSite site = EmptyWebSite();
        int selection = 0, images = 0;
        const Image& read = GetHypertextData(selectedBlock, selection, images, site);
        // The selected block is a new button when it is not a review-order button and has no item
        // number.
        newButton = read.nType != IMAGE_REVIEW_ORDER && !*read.pID;
    }

    // `work` must live as long as `defaults`, which points into it.
    std::string work(siteSettings);
    const RegistryData& defaults = ParseRegistryData(siteSettings, work);
    // A change in the settings since the last check forgets the file. The same file with the same
    // settings returns Success without a new check.
    if (g_checks.rememberedFile && !SameAsRemembered(defaults, g_checks.remembered))
        g_checks.rememberedFile.reset();
    if (g_checks.rememberedFile && *g_checks.rememberedFile == fileName) return std::string(kSuccess);

    // Only whether a repair is needed counts here. The file is not remembered yet, so the next
    // call checks the page again.
    if (RepairCartMarkers(page).corrected) return std::string(kCleanUp);

    // The file is remembered before any question, so a second call for the same file and settings
    // returns Success even when this call asks a question.
    g_checks.rememberedFile = fileName;
    g_checks.remembered = Remember(defaults);
    std::string prepared(page);
    bool imageInsideLink = false;
    CleanUpHtmlCode(prepared, fileName, imageInsideLink);
    // When the cleanup reports an image inside a link, nothing is asked.
    if (imageInsideLink) return std::string(kSuccess);
    BlankComments(prepared);

    int32_t cart = UNDEFINED_CART, otherPayment = UNDEFINED_CART;
    std::string type = DetermineButtonType(prepared, "", &cart, &otherPayment);
    // 2Checkout and NOCHEX code is converted too, so it is asked about like PayPal code.
    if (cart == UNDEFINED_CART) cart = otherPayment;
    size_t comma = type.find(',');
    // The button counts as a form when the text after the first comma starts with "Form", as in
    // "Buy,Form".
    bool form = comma != std::string::npos && type.compare(comma + 1, 4, "Form") == 0;
    // The conversion question is asked only when the conversion would change the page.
    if (cart != UNDEFINED_CART && cart != HOSTED_CART) {
        // A foreign cart is asked about only when FirstConvertible finds a button that the
        // conversion would change.
        if (FirstConvertible(prepared, defaults, siteSettings).cart == UNDEFINED_CART) cart = UNDEFINED_CART;
    } else if (cart == UNDEFINED_CART && FindNoCase(prepared, "business") != std::string::npos) {
        // A PayPal form posting to a script cart ("#") names no cart domain; its fields (one
        // of them "business") say PayPal, and the conversion reads it so.
        ConvertibleButton first = FirstConvertible(prepared, defaults, siteSettings);
        // A hosted reading leaves the cart undefined, while its form flag is still taken.
        if (first.cart != HOSTED_CART) cart = first.cart;
        form = first.form;
    }
    if (cart != UNDEFINED_CART && cart != HOSTED_CART) {
        // A foreign cart that is not the default asks for conversion; the default foreign cart in
        // a form asks for editable code. The default cart without a form goes on to the link walk.
        if (cart != defaults.nCartType) return std::string(kNonQuillmartCart);
        if (form) return std::string(kCannotEdit);
    }

    // Cleared so that the field names only a merchant found by this walk.
    g_checks.firstMerchant.clear();
    std::string answer;
    LinkWalk(prepared, defaults, newButton, answer).Run();
    return answer.empty() ? std::string(kSuccess) : answer;
}

}  // namespace qm
