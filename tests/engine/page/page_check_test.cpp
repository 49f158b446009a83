// Page checks against the default settings, the remembered check and the marker repair.
#include <gtest/gtest.h>

#include <string>

#include "engine/read/exchange_record.h"
#include "engine/page/page_check.h"
#include "support/message_boxes.h"

namespace qm {
namespace {

// The hosted defaults: merchant M9, the quillmart.com processing URL, directory "shop" and, in
// field 6, the ReviewCheckout method.
constexpr const char* kDefaults = "M9|http://www.quillmart.com/|shop|$|1|Shop|ReviewCheckout";

// Wraps a query in a hosted cart link around an image, ending in CR LF, so several links can be
// joined into one page.
std::string HostedLink(const std::string& query) {
    return "<a href=\"http://www.quillmart.com/cgi-bin/shopping.pl?" + query + "\"><img src=b.gif></a>\r\n";
}

// The remembered check and page settings are reset per test. Otherwise a file already checked in
// an earlier test would come back "Success" unread.
class PageCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChecks();
        ResetPageSettings();
    }
    test::ScriptedMessageBoxes boxes_;
};

// Each case gives the single answer CheckData returns. "MerchantID=<id>" means the links agree
// with the defaults, and "Success" means there is nothing to ask. Otherwise the text before the
// bar names the question (CONVERT_ID, CONVERT_METHOD, CONVERT_CART, CONVERT_1), the prompt follows
// it, and "CLEANUP" marks faulty markers.
TEST_F(PageCheckTest, Answers) {
    struct Case {
        const char* label;
        std::string page;
        const char* settings;
        std::string answer;
    } cases[] = {
        {"agreeing links", HostedLink("SiteDirectory=shop&MerchantID=M9&itemID=1"), kDefaults, "MerchantID=M9"},
        {"other merchant", HostedLink("SiteDirectory=shop&MerchantID=X1&itemID=1"), kDefaults,
         "CONVERT_ID|This button currently uses Shopping Cart ID \"X1\".  Default is set to \"M9\". "
         "Use default ID for all buttons in file? 831"},
        {"other URL",
         "<a href=\"http://shop2.quillmart.com/cgi-bin/shopping.pl?MerchantID=M9&itemID=1\">x</a>", kDefaults,
         "CONVERT_ID|This button currently uses Processing URL \"http://shop2.quillmart.com/\".  Default is set to "
         "\"http://www.quillmart.com/\". Use default URL for all buttons in file?"},
        {"other directory", HostedLink("SiteDirectory=old&MerchantID=M9&itemID=1"), kDefaults,
         "CONVERT_ID|This button currently uses site directory \"old\".  Default is set to \"shop\". "
         "Use default Directory for all buttons in file?"},
        {"other method on a later link",
         HostedLink("SiteDirectory=shop&MerchantID=M9&itemID=1") +
             HostedLink("SiteDirectory=shop&MerchantID=M9&BuyMethod=StayPut&itemID=2"),
         kDefaults,
         "CONVERT_METHOD|This button currently uses \"StayPut\" method.  Default is set to \"ReviewCheckout\". "
         "Use default method for all buttons in file?"},
        {"PayPal link under a hosted default",
         "<a href=\"https://www.paypal.com/xclick/cmd=_cart&business=a@b&item_number=3\">x</a>", kDefaults,
         "CONVERT_CART|This file currently has non-Quillmart shopping cart code. Convert shopping cart code in file?"},
        {"PayPal form under a PayPal default",
         "<form action=\"https://www.paypal.com/cgi-bin/webscr\"><input name=item_name value=x>"
         "<input name=item_number value=7></form>",
         "PayPal|a@b",
         "CONVERT_CART|This file currently has shopping cart code that connot be edited using this program. "
         "Convert to code that can be edited?"},
        // The conversion leaves a form without item number, so the check does not ask to
        // convert it (it used to ask again after every conversion).
        {"PayPal form without item number",
         "<form action=\"https://www.paypal.com/cgi-bin/webscr\"><input name=item_name value=x></form>",
         "PayPal|a@b", "Success"},
        // A PayPal form posting to a script cart's "#" is converted, so it is asked about (it
        // used to pass unasked); without an item number it is left, so it is not.
        {"PayPal form posting to \"#\" under a hosted default",
         "<form action=\"#\"><input type=hidden name=cmd value=_cart><input type=hidden name=business value=a@b>"
         "<input type=hidden name=item_number value=7><input type=hidden name=amount value=2></form>",
         kDefaults,
         "CONVERT_CART|This file currently has non-Quillmart shopping cart code. Convert shopping cart code in file?"},
        {"PayPal form posting to \"#\" under a PayPal default",
         "<form action=\"#\"><input type=hidden name=cmd value=_xclick><input type=hidden name=business value=a@b>"
         "<input type=hidden name=item_number value=7></form>",
         "PayPal|a@b",
         "CONVERT_CART|This file currently has shopping cart code that connot be edited using this program. "
         "Convert to code that can be edited?"},
        {"PayPal form posting to \"#\" without item number",
         "<form action=\"#\"><input type=hidden name=cmd value=_cart><input type=hidden name=business value=a@b>"
         "<input type=hidden name=amount value=2></form>",
         kDefaults, "Success"},
        {"a search form naming a business", "<form action=\"#\"><input name=business value=x></form>", kDefaults,
         "Success"},
        {"2Checkout form under a hosted default",
         "<form action='https://www.2checkout.com/2co/buyer/purchase'><input type='hidden' name='sid' value='1'>"
         "<input type='hidden' name='product_id' value='7'></form>", kDefaults,
         "CONVERT_CART|This file currently has non-Quillmart shopping cart code. Convert shopping cart code in file?"},
        {"PayPal link without item number under a hosted default",
         "<a href=\"https://www.paypal.com/xclick/cmd=_cart&business=a@b&amount=3\">x</a>", kDefaults, "Success"},
        {"hosted link under a PayPal default", HostedLink("MerchantID=M9&itemID=1"), "PayPal|a@b",
         "CONVERT_CART|This button currently uses \"Quillmart\" shopping cart.  Default is set to \"PayPal\". "
         "Use Default shopping cart for all buttons in file? 828"},
        {"old cart block",
         "<QuillmartShopCart,A1,x><FORM><INPUT TYPE=IMAGE SRC=a.gif></QuillmartShopCart>", kDefaults,
         "CONVERT_1|Do you want to convert your html file to Quillmart new button code version 2.02"},
        {"doubled selection start", "<QM-SELECTED><img src=a.gif><QM-SELECTED>", kDefaults, "CLEANUP"},
        {"no cart code", "<p>hello</p>", kDefaults, "Success"},
        // Commented-out code asks nothing (it used to be checked as live).
        {"commented-out PayPal link and form",
         "<!-- <a href=\"https://www.paypal.com/xclick/cmd=_cart&business=a@b&item_number=3\">x</a>\r\n"
         "<form action=\"https://www.paypal.com/cgi-bin/webscr\"><input name=item_name value=x></form> -->",
         kDefaults, "Success"},
        {"commented-out link before a live one",
         "<!--" + HostedLink("SiteDirectory=old&MerchantID=X1&itemID=1") + "-->" +
             HostedLink("SiteDirectory=shop&MerchantID=M9&itemID=1"),
         kDefaults, "MerchantID=M9"},
    };
    for (const Case& c : cases) {
        // Every case uses "page.html", and a repeat check of the same file under the same settings
        // answers "Success" without reading the page. Without this reset, each case after the
        // first would pass unread.
        ResetChecks();
        EXPECT_EQ(CheckData(c.page, "page.html", c.settings, nullptr), c.answer) << c.label;
    }
}

TEST_F(PageCheckTest, MissingArgumentsAndRememberedCheck) {
    const std::string page = HostedLink("SiteDirectory=shop&MerchantID=X1&itemID=1");
    // A null file name or null settings gives "Success" with no check made.
    EXPECT_EQ(CheckData(page, nullptr, kDefaults, nullptr), "Success");
    EXPECT_EQ(CheckData(page, "page.html", nullptr, nullptr), "Success");
    EXPECT_NE(CheckData(page, "page.html", kDefaults, nullptr), "Success");
    // The same file under the same settings is not read again.
    EXPECT_EQ(CheckData(page, "page.html", kDefaults, nullptr), "Success");
    // A remembered file is not read again: even a page with doubled selection markers gets
    // "Success".
    EXPECT_EQ(CheckData("<QM-SELECTED><QM-SELECTED>", "page.html", kDefaults, nullptr), "Success");
    // Changed settings force a full check.
    EXPECT_EQ(CheckData(page, "page.html", "X1|http://www.quillmart.com/|shop", nullptr), "MerchantID=X1");
    // A different file name under the same settings gets its own full check.
    EXPECT_NE(CheckData(page, "other.html", kDefaults, nullptr), "Success");
    // A page that needs clean-up is not remembered.
    ResetChecks();
    // A page needing clean-up is not remembered, so the same call answers "CLEANUP" again.
    EXPECT_EQ(CheckData("</QM-SELECTED>", "faulty.html", kDefaults, nullptr), "CLEANUP");
    EXPECT_EQ(CheckData("</QM-SELECTED>", "faulty.html", kDefaults, nullptr), "CLEANUP");
}

TEST_F(PageCheckTest, NewButtonSkipsTheMethodComparison) {
    const std::string page = HostedLink("SiteDirectory=shop&MerchantID=M9&itemID=1") +
                             HostedLink("SiteDirectory=shop&MerchantID=M9&BuyMethod=StayPut&itemID=2");
    // When the last argument carries a new button's code, the second link's StayPut method is not
    // compared. The answer is the agreeing merchant rather than the CONVERT_METHOD question from
    // the table above.
    EXPECT_EQ(CheckData(page, "page.html", kDefaults, "<IMG SRC=new.gif>"), "MerchantID=M9");
}

TEST_F(PageCheckTest, FirstCartLinkFillsThePageSettings) {
    // The mailto link is passed over. The first cart link fills the page settings, and the second
    // link's "second" and "M2" do not replace them.
    CheckData("<a href=\"mailto:x@y\">m</a>" +
                  HostedLink("SiteDirectory=" + std::string(100, 'd') + "&MerchantID=" + std::string(50, 'm') + "&itemID=1") +
                  HostedLink("SiteDirectory=second&MerchantID=M2&itemID=2"),
              "page.html", kDefaults, nullptr);
    const PageSettings& page = Exchanges().page;
    EXPECT_EQ(page.cart, 1);
    EXPECT_EQ(page.processingURL, "http://www.quillmart.com/");
    EXPECT_EQ(page.siteDirectory, std::string(64, 'd'));  // cut to its 65-byte buffer
    // The 50-character merchant ID is cut to 32 characters.
    EXPECT_EQ(page.merchantID, std::string(32, 'm'));
}

// Matching is case-insensitive: "<qm-selected>" counts as a doubled start. Markers inside an HTML
// comment are left, as the sound page shows. Faulty tags are removed and the text between them is
// kept, and lastCode reports the correction as a number.
TEST(RepairCartMarkers, Corrections) {
    struct Case {
        const char* label;
        const char* page;
        const char* repaired;
        int code;
    } cases[] = {
        {"sound page",
         "<QM-SELECTED><QuillmartShopCart,A,b><FORM><IMG SRC=a></QuillmartShopCart></QM-SELECTED><!-- <QM-SELECTED> -->",
         "<QM-SELECTED><QuillmartShopCart,A,b><FORM><IMG SRC=a></QuillmartShopCart></QM-SELECTED><!-- <QM-SELECTED> -->", 0},
        {"doubled start", "<QM-SELECTED>a<qm-selected>b", "<QM-SELECTED>ab", 1},
        {"end without start", "a</QM-SELECTED>b", "ab", 2},
        {"start before another start", "<QuillmartShopCart,A,b>x<QuillmartShopCart><FORM>y</QuillmartShopCart>",
         "x<QuillmartShopCart><FORM>y</QuillmartShopCart>", 3},
        {"both faults", "<QuillmartShopCart,A,b>x<QuillmartShopCart>y</QuillmartShopCart>", "xy", 5},
        {"unclosed start", "a<QuillmartShopCart,A,b>c", "ac", 3},
        {"block without form", "<QuillmartShopCart,A,b><IMG SRC=a></QuillmartShopCart>x", "<IMG SRC=a>x", 5},
        {"end without block", "x</QuillmartShopCart>", "x", 5},
        {"unclosed start tag keeps the page", "a<QuillmartShopCart b c d", "a b c d", 3},
    };
    for (const Case& c : cases) {
        MarkerRepair repair = RepairCartMarkers(c.page);
        EXPECT_EQ(repair.page, c.repaired) << c.label;
        EXPECT_EQ(repair.lastCode, c.code) << c.label;
        // In every case listed, corrected is true exactly when the code is non-zero.
        EXPECT_EQ(repair.corrected, c.code != 0) << c.label;
    }
}

}  // namespace
}  // namespace qm
