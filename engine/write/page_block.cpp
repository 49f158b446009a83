// The page-level cart block of the older page format, written for each button when a whole
// page is rewritten, and the closing text that ends its form later in the page.
#include "engine/write/page_block.h"

#include "common/error_messages.h"
#include "platform/text.h"
#include "engine/write/button_common.h"
#include "engine/write/form_button.h"
#include "engine/model/value_sets.h"

namespace qm {

namespace {

// Slots are read in order until the first null pointer and empty texts are skipped, so {"", "Red",
// null} has attributes and {"", null} does not.
bool HasAttributes(const Image& image) {
    for (size_t i = 0; i < sizeof image.pAttribute / sizeof image.pAttribute[0]; ++i) {
        if (!image.pAttribute[i]) break;
        if (*image.pAttribute[i]) return true;
    }
    return false;
}

// Review order posts to revieworder103.exe; an added item with attributes goes to dispatch104.pl,
// a StayPut item (any case) to addtoorder.pl, any other to the review program. Without a
// processing URL the path follows "NoServer".
void AppendFormStart(std::string& out, const Image& image, const WebSite& site, bool attributes) {
    const char* program = "cgi-bin/revieworder103.exe";
    if (image.nType == IMAGE_ADD_ITEM) {
        if (attributes) program = "cgi-bin/dispatch104.pl";
        else if (EqualsNoCase(View(image.pAddToOrderMethod), kBuyStayPut)) program = "cgi-bin/addtoorder.pl";
    }
    out += kIndent;
    out += "<FORM METHOD=POST ACTION=\"";
    out += site.pProcessingURL ? site.pProcessingURL : "NoServer";
    out += program;
    out += "\"\r\n";
    out += kIndent;
    out += "   ENCTYPE=\"x-www-form-encoded\">\r\n";
}

void AppendAddItemLines(std::string& out, NameValueList& vars, const Image& image, bool attributes) {
    AppendPageBlockItemLines(out, image);
    // Numbers come from the slot, so an empty second slot gives itemAttributeList1 and
    // itemAttributeList3; at most ten slots are read, up to the first null.
    for (int n = 0; n < 10 && image.pAttribute[n]; ++n) {
        if (!*image.pAttribute[n]) continue;
        out += "<INPUT TYPE=HIDDEN NAME=\"itemAttributeList" + std::to_string(n + 1) + "\"  VALUE=\"" +
               FormValue(image.pAttribute[n]) + "\">\r\n";
    }
    // The Action line follows the same conditions AppendFormStart used to pick the program.
    if (attributes) AppendHiddenLine(out, "Action", "PatternToScreen#order-attributes-pat.html");
    else if (EqualsNoCase(View(image.pAddToOrderMethod), kBuyStayPut)) AppendHiddenLine(out, "NoResponse", "1");
    else AppendHiddenLine(out, "Action", "AddAndSwitch");
    if (image.bNoRepeat) AppendHiddenLine(out, "itemExtend1", "NoRepeat");
    if (const char* file = Find(vars, "ProductFilename")) AppendHiddenFormLine(out, "ProductFilename", file);
}

// The scanned tag is reused with its first four characters cut, so "<IMG SRC=\"b.gif\">" becomes
// "<INPUT TYPE=IMAGE SRC=\"b.gif\">"; without it a picture input is built from the button file,
// and with neither no line is written.
void AppendPictureLine(std::string& out, const Image& image) {
    std::string_view tag = View(image.pOrigTag);
    if (!tag.empty()) {
        out += kIndent;
        out += "<INPUT TYPE=IMAGE ";
        out += tag.substr(std::min<size_t>(4, tag.size()));
        out += "\r\n";
        return;
    }
    if (!Filled(image.pButtonFilename)) return;
    out += kIndent;
    out += "<INPUT TYPE=IMAGE SRC=\"";
    out += image.pButtonFilename;
    out += '"';
    if (Filled(image.pButtonWidth)) { out += " WIDTH=\""; out += image.pButtonWidth; out += '"'; }
    if (Filled(image.pButtonHeight)) { out += " HEIGHT=\""; out += image.pButtonHeight; out += '"'; }
    out += " BORDER=0>\r\n";
}

}  // namespace

// The indent is left at the end so the page text that follows starts where the form's line did.
void AppendClosingText(std::string& out, std::string_view indent) {
    out += "\r\n";
    out += indent;
    out += "<QuillmartInput>\r\n";
    out += indent;
    out += "</FORM>\r\n";
    out += indent;
    out += "</QuillmartInput>\r\n";
    out += indent;
}

bool OutputOneImage(std::string& out, NameValueList& vars, const Image& image,
                    const WebSite& site, std::string_view indent, bool& siteDirectoryReported) {
    // Records of any other type keep their tag and open no form, hence false.
    if (image.nType != IMAGE_ADD_ITEM && image.nType != IMAGE_REVIEW_ORDER) {
        out += View(image.pOrigTag);
        return false;
    }
    // An added item needs a product ID; the error names the picture file and its following text.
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
    const bool attributes = image.nType == IMAGE_ADD_ITEM && HasAttributes(image);
    if (image.nType == IMAGE_REVIEW_ORDER) {
        out += "<QuillmartShopCart,ReviewOrder>\r\n";
    } else {
        out += "<QuillmartShopCart,";
        out += View(image.pID);
        out += ',';
        out += View(image.pFollowingText);
        out += ">\r\n";
    }
    // The original tag stays in the block as an HTML comment before the form.
    out += indent;
    out += "<!-- ";
    out += View(image.pOrigTag);
    out += " -->\r\n";
    AppendFormStart(out, image, site, attributes);
    AppendHiddenFormLine(out, "SiteDirectory", site.pSiteDirectory);
    if (Filled(site.pMerchantID)) AppendHiddenFormLine(out, "MerchantID", site.pMerchantID);
    if (attributes) {
        AppendHiddenLine(out, "Password", "BlankEntry");
        AppendHiddenLine(out, "AddToOrderMethod", "ReviewCheckout");
    }
    AppendHiddenLine(out, "AffiliateCode", "FrontPage");
    if (image.nType == IMAGE_ADD_ITEM) {
        AppendAddItemLines(out, vars, image, attributes);
    } else {
        if (const char* file = Find(vars, "ProductFilename")) AppendHiddenFormLine(out, "ProductFilename", file);
        AppendHiddenLine(out, "Action", "ReviewOrder");
    }
    AppendPictureLine(out, image);
    out += indent;
    out += "</QuillmartShopCart>\r\n";
    out += indent;
    // True: the form is still open, and the caller ends it with AppendClosingText.
    return true;
}

}  // namespace qm
