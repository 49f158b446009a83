// Whole-page conversion into link code, clean-up of cart markers, the page body for FrontPage
// and the backups of both operations.
#include "engine/page/page_convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>

#include "common/caller.h"
#include "common/tag_finder.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "engine/write/add_modify.h"
#include "engine/read/cart_domains.h"
#include "engine/read/exchange_record.h"
#include "engine/read/form_import.h"
#include "engine/read/hypertext_reader.h"
#include "engine/model/markers.h"
#include "engine/page/page_check.h"
#include "engine/scan/character_references.h"
#include "engine/scan/scan.h"
#include "engine/model/value_sets.h"
#include "engine/model/paypal_account.h"
#include "engine/scan/tag_attributes.h"
#include "net/support_upload.h"
#include "platform/message_box.h"

namespace qm {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr const char* kCaption = "Quillmart Utility DLL";
constexpr size_t kSettingsLimit = 1000;  // settings strings this long or longer are refused
constexpr size_t kLinkLimit = 2000;
constexpr size_t kFormSpecialSize = 4096;
constexpr size_t kLinkSpecialSize = 1000;
constexpr std::string_view kOriginalFolder = "Original";
// The tags the conversion walk acts on: cart blocks and their wrappers, forms, links, and
// comments (stepped over whole).
constexpr std::array<std::string_view, 8> kConversionTags = {"Q", "/Q", "FO", "/F", "A ", "A\r", "A\n", "!-"};

bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Creates `path` new (never over an existing file) with `text`, whole or not at all: the text
// goes to a temporary file beside it that is then linked under the name. False on any failure.
bool CreateNew(const std::string& path, std::string_view text) {
    size_t slash = path.find_last_of('/');
    std::string temporary = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".~qmnewXXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0644);
    bool ok = true;
    while (ok && !text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) ok = false;
        else text.remove_prefix(static_cast<size_t>(written));
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::link(temporary.c_str(), path.c_str()) == 0;
    ::unlink(temporary.c_str());
    return ok;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FrontPageCaller() { return Caller().code == FRONT_PAGE; }

// The page is handed back without a copy unless FrontPage takes only its body.
std::string ForCaller(std::string page) {
    if (FrontPageCaller()) return ExtractPageBody(page);
    return page;
}

// Skips blanks and line breaks from `pos`.
size_t SkipSpace(std::string_view text, size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    return pos;
}

// The conversion walk.
class Converter {
public:
    Converter(std::string_view page, const char* fileName, const RegistryData& defaults,
              const char* siteSettings, int32_t pageCart, int32_t width, int32_t height,
              std::string& out)
        : in_(page), file_(fileName), defaults_(defaults), settings_(siteSettings ? siteSettings : ""),
          width_(width), height_(height), out_(out), pageCart_(pageCart) {
        mapping_ = pageCart == PAYPAL_CART ? std::string_view(kPayPalTagMapping)
                   : pageCart == JAC_CART  ? std::string_view(kJacTagMapping)
                                           : std::string_view(kOwnFormMapping);
        site_ = EmptyWebSite();
        site_.pProcessingURL = defaults.pProcessingURL ? defaults.pProcessingURL : kEmptyText;
        site_.pSiteDirectory = defaults.pSiteDirectory ? defaults.pSiteDirectory : kEmptyText;
        site_.pMerchantID = defaults.pMerchantID ? defaults.pMerchantID : kEmptyText;
        site_.pSiteSettings = settings_.c_str();
        site_.nCartType = defaults.nCartType;
        site_.pNonQuillmartCartID = defaults.pNonQuillmartCartID ? defaults.pNonQuillmartCartID : kEmptyText;
    }

    void Run() {
        out_.clear();
        out_.reserve(in_.size() + 4096);
        TagFinder tags(in_, kConversionTags);
        // A dry run ends at the first button it would convert.
        for (size_t pos = tags.Next(0); pos < in_.size() && !wouldConvert_; pos = tags.Next(pos)) pos = Step(pos);
        if (button_) ConvertPending(in_.size(), false);  // an unclosed button stays as it was
        out_.append(in_.substr(copied_));
    }

private:
    // The button being collected: where it starts, where its form starts, and where a block's
    // own text ends.
    struct Pending {
        size_t start = 0;
        std::optional<size_t> form;
        std::optional<size_t> blockEnd;
        bool block = false;
    };

    size_t Step(size_t pos) {
        // Only tags that begin "<q", "<f", "<a" or (inside a button) "</q" and "</f" matter;
        // most tags of a page stop here.
        const char second = pos + 1 < in_.size() ? ToLowerAscii(in_[pos + 1]) : '\0';
        switch (second) {
            case 'q': case 'f': break;
            case '!':
                // Commented-out code is not converted.
                return StartsWithNoCase(in_, pos, markers::kCommentStart) ? markers::CommentEnd(in_, pos) : pos + 1;
            case 'a': if (button_) return pos + 1; break;
            case '/': {
                const char third = pos + 2 < in_.size() ? ToLowerAscii(in_[pos + 2]) : '\0';
                if (button_ && (third == 'q' || third == 'f')) break;
                return pos + 1;
            }
            default: return pos + 1;
        }
        if (StartsWithNoCase(in_, pos, markers::kCartBlockStart)) {
            if (button_) ConvertPending(pos, true);
            button_ = Pending{pos, std::nullopt, std::nullopt, true};
            return pos + markers::kCartBlockStart.size();
        }
        if (StartsWithNoCase(in_, pos, markers::kForm)) {
            if (button_ && button_->form) ConvertPending(pos, true);
            if (!button_) button_ = Pending{pos, pos, std::nullopt, false};
            else button_->form = pos;
            return pos + markers::kForm.size();
        }
        if (button_ && StartsWithNoCase(in_, pos, markers::kCartBlockEnd)) {
            button_->blockEnd = pos;
            return pos + markers::kCartBlockEnd.size();
        }
        if (button_ && StartsWithNoCase(in_, pos, markers::kFormEnd)) {
            size_t end = pos + markers::kFormEnd.size();
            size_t next = SkipSpace(in_, end);
            if (StartsWithNoCase(in_, next, markers::kCartInputEnd)) end = next + markers::kCartInputEnd.size();
            ConvertPending(end, true);
            return end;
        }
        if (button_ && StartsWithNoCase(in_, pos, markers::kCartInputEnd)) {
            size_t end = pos + markers::kCartInputEnd.size();
            ConvertPending(end, true);
            return end;
        }
        if (!button_ && pos + 2 < in_.size() && ToLowerAscii(in_[pos + 1]) == 'a' &&
            (in_[pos + 2] == ' ' || in_[pos + 2] == '\r' || in_[pos + 2] == '\n'))
            return Link(pos);
        return pos + 1;
    }

    void Replace(size_t start, size_t end, const std::string& code) {
        out_.append(in_.substr(copied_, start - copied_));
        out_ += code;
        copied_ = end;
        converted_ = true;
    }

    // Converts the pending button [start, end) when `write`; it is then done with.
    void ConvertPending(size_t end, bool write) {
        Pending button = *button_;
        button_.reset();
        if (!write) return;
        size_t importStart = button.block ? button.start : *button.form;
        size_t importEnd = button.blockEnd ? *button.blockEnd : end;
        ClearConversionValues();
        int selection = -1, images = 0;
        WebSite read = EmptyWebSite();
        std::string special;
        // A form is read with the mapping of the cart its action names, else the page's.
        std::string_view form = in_.substr(importStart, importEnd - importStart);
        std::string_view mapping = CartMapping(FormCart(form));
        Image image = ConvertFormData(form, selection, images, read, {&special, kFormSpecialSize},
                                      mapping.empty() ? mapping_ : mapping,
                                      dryRun_ ? std::optional<bool>(false) : PageUtf8());  // a dry run reads no value
        PassConversionValuesToWriters();
        // A form that names no item and is no checkout button is not cart code (a search or
        // contact form): it stays as it is. A cart's form without an item is reported.
        if (!*image.pID && image.nType != IMAGE_REVIEW_ORDER) {
            if (FormCart(form) != UNDEFINED_CART) Leave(importStart, "the form names no item number");
            return;
        }
        if (dryRun_) {
            const int32_t formCart = FormCart(form);
            WouldChange(formCart != UNDEFINED_CART ? formCart : pageCart_, true);
            return;
        }
        image.nPopupWidth = width_;
        image.nPopupHeight = height_;
        image.pQuantityMethod = kQuantityFixed.data();
        if (!special.empty()) image.pSpecialCommands = special.c_str();
        bool checkout = image.nType == IMAGE_REVIEW_ORDER;
        const char* action = FormAction(checkout);
        // The writer gets the form part of the block's own text, so it drops the form's
        // elements and keeps the picture.
        size_t htmlStart = button.form ? *button.form : button.start;
        size_t ownEnd = button.blockEnd ? *button.blockEnd : end;
        html_.assign(in_.substr(htmlStart, ownEnd - htmlStart));
        std::optional<std::string> code =
            AddModifyShopping(action, html_.c_str(), file_, site_, image, "Hypertext", nullptr);
        if (!code) return;
        if (!button.blockEnd) {
            Replace(button.start, end, *code);
            return;
        }
        // An old block: the page text between the block and its closing wrapper (the text that
        // followed the picture) stays; the wrapper with the form's end goes.
        size_t afterBlock = *button.blockEnd + markers::kCartBlockEnd.size();
        Replace(button.start, afterBlock, *code);
        size_t wrapper = FindNoCase(in_.substr(0, end), markers::kCartInputStart, afterBlock);
        if (wrapper == npos) wrapper = FindNoCase(in_.substr(0, end), markers::kFormEnd, afterBlock);
        if (wrapper == npos) return;
        out_.append(in_.substr(afterBlock, wrapper - afterBlock));
        copied_ = end;
    }

    const char* FormAction(bool checkout) const {
        switch (defaults_.nCartType) {
            case PAYPAL_CART: return checkout ? "CheckoutPayPal" : "BuyPayPal";
            case TWOCHECKOUT_CART: return checkout ? "Checkout" : "Buy2Checkout";
            case NOCHEX_CART: return checkout ? "Checkout" : "BuyNOCHEX";
            default: return checkout ? "Checkout" : "BuyQuillmart";
        }
    }

    const char* LinkAction(int type) const {
        int32_t cart = defaults_.nCartType;
        if (type == IMAGE_ADD_ITEM) {
            switch (cart) {
                case PAYPAL_CART: return "BuyPayPal";
                case TWOCHECKOUT_CART: return "Buy2Checkout";
                case NOCHEX_CART: return "BuyNOCHEX";
                default: return "BuyQuillmart";
            }
        }
        if (type == IMAGE_REVIEW_ORDER) return cart == PAYPAL_CART ? "CheckoutPayPal" : "Checkout";
        return "BuyQuillmart";
    }

    size_t Link(size_t pos) {
        size_t window = std::min(in_.size(), pos + kLinkLimit);
        size_t close = FindLinkEnd(in_.substr(0, window), pos);
        size_t end = close == npos ? window : std::min(window, close + markers::kLinkEnd.size());
        std::string_view link = in_.substr(pos, end - pos);
        // A link without any cart domain reads as no cart: it is not read at all.
        if (!HasCartDomain(link)) return pos + 2;
        WebSite read = EmptyWebSite();
        int selection = 0, images = 0;
        special_.clear();
        Image image = GetHypertextData(link, selection, images, read, {&special_, kLinkSpecialSize});
        if (read.nCartType == UNDEFINED_CART) return pos + 2;
        // A buy link whose item number cannot be carried over stays as it was.
        if (image.nType == IMAGE_ADD_ITEM && !*image.pID) {
            Leave(pos, "the link names no item number");
            return end;
        }
        if (dryRun_) {
            WouldChange(read.nCartType, false);
            return end;
        }
        if (defaults_.nCartType == HOSTED_CART) {
            image.pAddToOrderMethod = defaults_.pBuyButtonMethod ? defaults_.pBuyButtonMethod : kEmptyText;
            image.pQuantityMethod = defaults_.pQuantityMethod ? defaults_.pQuantityMethod : kEmptyText;
            if (int32_t w = LeadingNumber(defaults_.pPopUpWidthValue); w > 0) image.nPopupWidth = w;
            if (int32_t h = LeadingNumber(defaults_.pPopUpHeightValue); h > 0) image.nPopupHeight = h;
        } else {
            image.pAddToOrderMethod = image.pQuantityMethod = kEmptyText;
            image.nPopupWidth = image.nPopupHeight = 0;
        }
        if (!special_.empty()) image.pSpecialCommands = special_.c_str();
        const char* action = LinkAction(image.nType);
        html_.assign(link);  // one buffer for every link's terminated copy
        std::optional<std::string> code = AddModifyShopping(action, html_.c_str(), file_, site_, image, "Hypertext", nullptr);
        if (code) Replace(pos, end, *code);
        return end;
    }

    std::string_view in_;
    const char* file_;
    const RegistryData& defaults_;
    std::string settings_;
    int32_t width_, height_;
    std::string& out_;
    std::string_view mapping_;
    int32_t pageCart_;
    WebSite site_{};
    std::optional<Pending> button_;
    size_t copied_ = 0;
    bool converted_ = false;
    std::string special_;
    std::string html_;  // the terminated copy of the button handed to the writer
    bool dryRun_ = false, wouldConvert_ = false;

    ConvertibleButton first_;  // the dry run's answer
    std::optional<bool> pageUtf8_;  // the page's set, judged at the first form

    bool PageUtf8() {
        if (!pageUtf8_) pageUtf8_ = PageIsUtf8(in_);
        return *pageUtf8_;
    }

    // A button the conversion leaves as it was, with the reason, for the report.
    void Leave(size_t at, std::string_view why) {
        if (dryRun_) return;
        constexpr size_t kTagShown = 80;  // enough of the tag to find the button by
        std::string_view tag = in_.substr(at, std::min(TagEnd(in_, at) - at, kTagShown));
        LeftButton left{file_ ? file_ : "", at, std::string(tag), std::string(why)};
        WriteTraceF("page-convert %s.", left.Line().c_str());
        Conversions().left.push_back(std::move(left));
    }
    // The dry run's first button: the walk ends there.
    void WouldChange(int32_t cart, bool form) {
        wouldConvert_ = true;
        first_ = {cart, form};
    }

public:
    bool Converted() const { return converted_; }
    // Runs the walk without writing: the first button that would be converted.
    ConvertibleButton FirstConvertible() {
        dryRun_ = true;
        Run();
        return first_;
    }
};

ConversionState g_conversions;

}  // namespace

std::string LeftButton::Line() const {
    return file + ": button at byte " + std::to_string(at) + " left as it was: " + why;
}

ConversionState& Conversions() { return g_conversions; }

ConvertibleButton FirstConvertible(std::string_view page, const RegistryData& defaults, const char* siteSettings) {
    int32_t pageCart = UNDEFINED_CART;
    DetermineButtonType(page, "", &pageCart);
    std::string unused;
    Converter converter(page, nullptr, defaults, siteSettings, pageCart, kDefaultPopupWidth, kDefaultPopupHeight, unused);
    return converter.FirstConvertible();
}

std::string PagePath(const char* fileName) {
    std::string path = fileName ? fileName : "";
    if (path.starts_with("file:///")) path.erase(0, 8);
    return path;
}

std::string WriteOriginalBackup(const std::string& pagePath, std::string_view text) {
    std::string folder = FolderOf(pagePath) + std::string(kOriginalFolder);
    ::mkdir(folder.c_str(), 0755);
    std::string target = folder + "/" + NameOf(pagePath);
    if (FileExists(target)) {
        target += ".bak";
        ::unlink(target.c_str());
    }
    return CreateNew(target, text) ? target : std::string();
}

std::string WriteCleanUpBackup(const std::string& pagePath, std::string_view text) {
    std::string bak = pagePath + ".bak", orig = pagePath + ".orig";
    if (FileExists(bak)) {
        if (FileExists(orig)) {
            ::unlink(bak.c_str());
            WriteTraceF("page-convert WriteCleanUpBackup, The files %s and %s both did exist.", bak.c_str(),
                        orig.c_str());
        } else {
            std::rename(bak.c_str(), orig.c_str());
        }
    }
    return CreateNew(bak, text) ? bak : std::string();
}

bool ConvertHtmlFile(std::string_view page, const char* fileName, const RegistryData& defaults,
                     const char* siteSettings, int32_t pageCart, const char* popupWidth,
                     const char* popupHeight, std::string& output) {
    int32_t width = popupWidth ? LeadingNumber(popupWidth) : kDefaultPopupWidth;
    int32_t height = popupHeight ? LeadingNumber(popupHeight) : kDefaultPopupHeight;
    Converter converter(page, fileName, defaults, siteSettings, pageCart, width, height, output);
    converter.Run();
    return converter.Converted();
}

std::string ExtractPageBody(std::string_view page) {
    size_t start = 0, cut = page.size();
    for (size_t pos = page.find('<'); pos != npos; pos = page.find('<', pos + 1)) {
        if (StartsWithNoCase(page, pos, "</head>")) start = pos + 7;
        else if (StartsWithNoCase(page, pos, "</title>")) start = pos + 8;
        else if (StartsWithNoCase(page, pos, "<body")) {
            start = TagEnd(page, pos);  // a quoted ">" does not end the tag
            while (start < page.size() && (page[start] == '\r' || page[start] == '\n')) ++start;
        } else if (StartsWithNoCase(page, pos, "</body")) {
            cut = pos;
            break;
        }
    }
    std::string_view body = page.substr(start, cut > start ? cut - start : 0);
    std::string result;
    result.reserve(body.size());
    size_t pos = 0;
    while (pos < body.size()) {
        size_t crlf = body.find("\r\n", pos);
        if (crlf == npos) {
            result.append(body.substr(pos));
            break;
        }
        result.append(body.substr(pos, crlf + 2 - pos));
        pos = crlf + 2;
        // Lines that hold nothing but blanks are dropped.
        while (true) {
            size_t blanks = pos;
            while (blanks < body.size() && body[blanks] == ' ') ++blanks;
            if (body.compare(blanks, 2, "\r\n") != 0) break;
            pos = blanks + 2;
        }
    }
    return result;
}

std::string ConvertToHypertext(std::string_view page, const char* fileName, const char* siteSettings,
                               bool keepBackup) {
    g_conversions.left.clear();
    if (!siteSettings || std::string_view(siteSettings).size() >= kSettingsLimit) {
        platform::ShowMessageBox(0, "Convert To Hypertext, invalid Site Settings.", kCaption, MB_OK);
        return ForCaller(std::string(page));
    }
    std::string settings(siteSettings);
    std::string work(settings);
    RegistryData defaults = ParseRegistryData(settings.c_str(), work);
    if (defaults.nCartType == PAYPAL_CART && (!defaults.pNonQuillmartCartID || !*defaults.pNonQuillmartCartID)) {
        FillPayPalAccount(settings);
        work = settings;
        defaults = ParseRegistryData(settings.c_str(), work);
    }

    // The page's own settings become the support-page variables.
    WebSite scanned = EmptyWebSite();
    int selected = -1, count = 0;
    GetShoppingImages(Exchanges().pageVariables, page, scanned, selected, count);
    NameValueList& variables = Exchanges().pageVariables;
    Set(variables, "ProcessingURL", scanned.pProcessingURL);
    Set(variables, "SiteDirectory", scanned.pSiteDirectory);
    Set(variables, "MerchantID", scanned.pMerchantID);

    std::string path = PagePath(fileName);
    if (keepBackup && !path.empty()) WriteOriginalBackup(path, page);

    int32_t pageCart = UNDEFINED_CART;
    DetermineButtonType(page, "", &pageCart);
    std::string converted;
    if (!ConvertHtmlFile(page, fileName, defaults, settings.c_str(), pageCart, nullptr, nullptr, converted))
        return ForCaller(std::string(page));
    return ForCaller(std::move(converted));
}

std::string CleanUpData(std::string_view page, const char* fileName, bool keepBackup) {
    MarkerRepair repair = RepairCartMarkers(page);
    if (!repair.corrected) return ForCaller(std::string(page));
    std::string path = PagePath(fileName);
    if (keepBackup && !path.empty()) WriteCleanUpBackup(path, page);
    int answer = platform::ShowMessageBox(
        0, "Do you want to submit your file before and after clean up to technical support?", "Clean Up Data",
        MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) {
        WebSite scanned = EmptyWebSite();
        int selected = -1, count = 0;
        GetShoppingImages(Exchanges().pageVariables, repair.page, scanned, selected, count);
        NameValueList& variables = Exchanges().pageVariables;
        Set(variables, "ProcessingURL", scanned.pProcessingURL);
        Set(variables, "SiteDirectory", scanned.pSiteDirectory);
        Set(variables, "MerchantID", scanned.pMerchantID);
        // The page after the repair goes to technical support with the settings it carries.
        std::string answer = TechnicalSupport(Caller().programPath.c_str(), scanned.pProcessingURL,
                                              scanned.pSiteDirectory, scanned.pMerchantID,
                                              repair.page.c_str(), fileName, nullptr, nullptr);
        WriteTraceF("page-convert CleanUpData, support submission: %s.", answer.c_str());
    }
    return ForCaller(std::move(repair.page));
}

}  // namespace qm
