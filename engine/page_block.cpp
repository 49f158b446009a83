// The page-level cart block of the older page format, written for each button when a whole
// page is rewritten, and the closing text that ends its form later in the page.
#include "engine/page_block.h"

#include "common/error_messages.h"
#include "common/text.h"
#include "engine/button_common.h"
#include "engine/form_button.h"
#include "engine/value_sets.h"

namespace qm {

namespace {

// Walks the attribute slots in order and stops at the first null one. Empty strings are skipped
// rather than ending the walk, so the answer is true only when some non-empty attribute comes
// before that null.
bool HasAttributes(const Image& image) {
    for (size_t i = 0; i < sizeof image.pAttribute / sizeof image.pAttribute[0]; ++i) {
        if (!image.pAttribute[i]) break;
        if (*image.pAttribute[i]) return true;
    }
    return false;
}

// Picks the program from the button. A review order always gets the review program. An add-item
// button goes to the dispatch program when it has attributes, to the add-to-order program when its
// method is buy-and-stay, and to the review program otherwise. The program is appended straight
// after the processing URL (or "NoServer" when none is set), with no separator added.
std::string FormStart(const Image& image, const WebSite& site, bool attributes) {
    const char* program = "cgi-bin/revieworder103.exe";
    if (image.nType == IMAGE_ADD_ITEM) {
        if (attributes) program = "cgi-bin/dispatch104.pl";
        else if (EqualsNoCase(View(image.pAddToOrderMethod), kBuyStayPut)) program = "cgi-bin/addtoorder.pl";
    }
    std::string out(kIndent);
    out += "<FORM METHOD=POST ACTION=\"";
    out += site.pProcessingURL ? site.pProcessingURL : "NoServer";
    out += program;
    out += "\"\r\n";
    out += kIndent;
    out += "   ENCTYPE=\"x-www-form-encoded\">\r\n";
    return out;
}

// Attribute lines are numbered by slot position, so an empty slot leaves a gap. For example,
// filled slots 0 and 2 give itemAttributeList1 and itemAttributeList3. The Action or NoResponse
// line follows the same three cases as FormStart, which keeps the form's program and its action in
// agreement.
std::string AddItemLines(NameValueList& vars, const Image& image, bool attributes) {
    std::string out = PageBlockItemLines(image);
    for (int n = 0; n < 10 && image.pAttribute[n]; ++n) {
        if (!*image.pAttribute[n]) continue;
        out += "<INPUT TYPE=HIDDEN NAME=\"itemAttributeList" + std::to_string(n + 1) + "\"  VALUE=\"" +
               FormValue(image.pAttribute[n]) + "\">\r\n";
    }
    if (attributes) out += HiddenLine("Action", "PatternToScreen#order-attributes-pat.html");
    else if (EqualsNoCase(View(image.pAddToOrderMethod), kBuyStayPut)) out += HiddenLine("NoResponse", "1");
    else out += HiddenLine("Action", "AddAndSwitch");
    if (image.bNoRepeat) out += HiddenLine("itemExtend1", "NoRepeat");
    if (const char* file = Find(vars, "ProductFilename")) out += HiddenLine("ProductFilename", FormValue(file));
    return out;
}

// A kept original tag loses its first four characters and takes the INPUT prefix. For example,
// "<IMG SRC=\"b.gif\">" becomes "<INPUT TYPE=IMAGE  SRC=\"b.gif\">". Without an original tag the
// line is built from the button file, and without one of those there is no picture line at all.
std::string PictureLine(const Image& image) {
    std::string_view tag = View(image.pOrigTag);
    if (!tag.empty()) return std::string(kIndent) + "<INPUT TYPE=IMAGE " + std::string(tag.substr(std::min<size_t>(4, tag.size()))) + "\r\n";
    if (!Filled(image.pButtonFilename)) return {};
    std::string out = std::string(kIndent) + "<INPUT TYPE=IMAGE SRC=\"" + image.pButtonFilename + "\"";
    if (Filled(image.pButtonWidth)) out += " WIDTH=\"" + std::string(image.pButtonWidth) + "\"";
    if (Filled(image.pButtonHeight)) out += " HEIGHT=\"" + std::string(image.pButtonHeight) + "\"";
    return out + " BORDER=0>\r\n";
}

}  // namespace

// Closes the form opened by a page block inside its own marker pair. It ends with the indent so
// that the page text after it keeps its indentation.
std::string ClosingText(std::string_view indent) {
    std::string ind(indent);
    return "\r\n" + ind + "<QuillmartInput>\r\n" + ind + "</FORM>\r\n" + ind + "</QuillmartInput>\r\n" + ind;
}

// Returns true only when a block was written. Other picture types, add-item buttons without an ID
// and a site without a directory all copy the original tag unchanged and return false.
// `siteDirectoryReported` is shared across calls, so the missing directory is reported once per
// page.
bool OutputOneImage(std::string& out, NameValueList& vars, const Image& image,
                    const WebSite& site, std::string_view indent, bool& siteDirectoryReported) {
    if (image.nType != IMAGE_ADD_ITEM && image.nType != IMAGE_REVIEW_ORDER) {
        out += View(image.pOrigTag);
        return false;
    }
    if (image.nType == IMAGE_ADD_ITEM && !Filled(image.pID)) {
        AddErrorMessage("No product ID for graphics file " + std::string(View(image.pButtonFilename)) +
                        " which is followed by \"" + std::string(View(image.pFollowingText)) + "\"");
        out += View(image.pOrigTag);
        return false;
    }
    if (!Filled(site.pSiteDirectory)) {
        // Without a site directory no block can work: the picture stays as it was and the
        // rewrite is refused through the error list.
        if (!siteDirectoryReported) AddErrorMessage("Site Directory not specified.");
        siteDirectoryReported = true;
        out += View(image.pOrigTag);
        return false;
    }
    // Attributes only count for add-item buttons, so a review-order block never takes the
    // attribute program or the password lines.
    const bool attributes = image.nType == IMAGE_ADD_ITEM && HasAttributes(image);
    if (image.nType == IMAGE_REVIEW_ORDER)
        out += "<QuillmartShopCart,ReviewOrder>\r\n";
    else
        out += "<QuillmartShopCart," + std::string(View(image.pID)) + "," + std::string(View(image.pFollowingText)) + ">\r\n";
    // The original tag is kept inside an HTML comment within the block, next to the form that
    // replaces it.
    out += std::string(indent) + "<!-- " + std::string(View(image.pOrigTag)) + " -->\r\n";
    out += FormStart(image, site, attributes);
    out += HiddenLine("SiteDirectory", FormValue(site.pSiteDirectory));
    if (Filled(site.pMerchantID)) out += HiddenLine("MerchantID", FormValue(site.pMerchantID));
    if (attributes) {
        out += HiddenLine("Password", "BlankEntry");
        out += HiddenLine("AddToOrderMethod", "ReviewCheckout");
    }
    out += HiddenLine("AffiliateCode", "FrontPage");
    if (image.nType == IMAGE_ADD_ITEM) {
        out += AddItemLines(vars, image, attributes);
    } else {
        if (const char* file = Find(vars, "ProductFilename")) out += HiddenLine("ProductFilename", FormValue(file));
        out += HiddenLine("Action", "ReviewOrder");
    }
    out += PictureLine(image);
    // Ends with the indent, as ClosingText does, so the text that follows stays aligned.
    out += std::string(indent) + "</QuillmartShopCart>\r\n" + std::string(indent);
    return true;
}

}  // namespace qm
