// Page conversion against golden pages (tests/data/convert; QM_REBASELINE=1 rewrites the
// expected pages), the backups of conversion and clean-up, and the page body for FrontPage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/caller.h"
#include "common/registry_keys.h"
#include "engine/model/button_state.h"
#include "engine/read/exchange_record.h"
#include "engine/page/page_check.h"
#include "engine/page/page_convert.h"
#include "platform/registry_store.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// Each golden case reads "<name>.in.html" from here and compares the result with
// "<name>.expected.html".
const std::string kPages = std::string(QM_TEST_DATA) + "/convert/";

// Only the exact value "1" turns rewriting on; any other value, or none, compares as usual.
bool Rebaseline() {
    const char* flag = std::getenv("QM_REBASELINE");
    return flag && std::string(flag) == "1";
}

class PageConvertTest : public ::testing::Test {
protected:
    // Button, caller and check state are reset. Otherwise a page remembered by an earlier check,
    // or a caller left by another test, would change the conversion.
    void SetUp() override {
        ResetButtons();
        ResetCaller();
        ResetChecks();
    }
    void TearDown() override { ResetCaller(); }
    test::ScriptedMessageBoxes boxes_;
    // A temporary directory for page paths, so the backups a conversion writes beside a page stay
    // out of the source tree.
    test::TempDir dir_;
};

// Converts the same kind of golden page under a hosted default and under a PayPal default.
TEST_F(PageConvertTest, GoldenPages) {
    struct Case {
        const char* name;
        const char* settings;
    } cases[] = {
        {"hosted_default", "HT2041|http://www.quillmart.com/|hilltop|$|1|Hilltop|ReviewCheckout|Fixed"},
        {"paypal_default", "PayPal|sales@hilltop.example"},
    };
    for (const Case& c : cases) {
        std::string input = test::ReadWhole(kPages + c.name + ".in.html");
        // An empty read stops the case here instead of comparing an empty conversion against a
        // golden page.
        ASSERT_FALSE(input.empty()) << c.name;
        std::string result = ConvertToHypertext(input, dir_.File(std::string(c.name) + ".html").c_str(), c.settings);
        const std::string expectedPath = kPages + c.name + ".expected.html";
        if (Rebaseline()) {
            // Binary mode writes the result byte for byte, CR LF included. The comparison is then
            // skipped for that case.
            std::ofstream(expectedPath, std::ios::binary) << result;
            continue;
        }
        EXPECT_EQ(result, test::ReadWhole(expectedPath)) << c.name << ": rerun with QM_REBASELINE=1 if intended";
    }
}

// Links and forms inside comments stay as they are (they used to be rewritten).
TEST_F(PageConvertTest, CommentsAreNotConverted) {
    // A PayPal link and form that sit wholly inside an HTML comment, followed by a live PayPal
    // link that should still be converted.
    const std::string commented =
        "<p><!-- <a href=\"https://www.paypal.com/xclick/cmd=_cart&business=a@b.com&item_number=3&amount=1\">x</a>\r\n"
        "<form action=\"https://www.paypal.com/cgi-bin/webscr\"><input type=hidden name=item_number value=4>"
        "<input type=image src=b.gif></form> --></p>\r\n";
    const std::string live = "<a href=\"https://www.paypal.com/xclick/cmd=_cart&business=a@b.com&item_number=5&amount=2\">y</a>";
    std::string out = ConvertToHypertext(commented + live, dir_.File("c.html").c_str(),
                                         "HT2041|http://www.quillmart.com/|hilltop");
    // Everything up to the end of the comment must come back byte for byte; the search for the
    // hosted link then starts after it.
    EXPECT_EQ(out.substr(0, commented.size()), commented);
    EXPECT_NE(out.find("quillmart.com/cgi-bin/shopping.pl?", commented.size()), std::string::npos) << out;
}

// A button whose item number cannot be carried over stays as it was and is reported.
TEST_F(PageConvertTest, ButtonsLeftAreReported) {
    // A PayPal form with a name but no item_number, and a 2Checkout link without cart_order_id.
    // The expectation below is that neither is converted.
    const std::string page =
        "<form action=\"https://www.paypal.com/cgi-bin/webscr\"><input type=hidden name=item_name value=Cap>"
        "<input type=hidden name=amount value=5><input type=image src=b.gif></form>"
        "<a href=\"https://www.2checkout.com/cgi-bin/sbuyers/cartpurchase.2c?sid=1&total=9.95\">x</a>";
    const std::string file = dir_.File("left.html");
    // Nothing was converted, so the page comes back unchanged.
    EXPECT_EQ(ConvertToHypertext(page, file.c_str(), "HT2041|http://www.quillmart.com/|hilltop"), page);
    std::vector<std::string> lines;
    for (const LeftButton& left : Conversions().left) lines.push_back(left.Line());
    EXPECT_EQ(lines,
              (std::vector<std::string>{file + ": button at byte 0 left as it was: the form names no item number",
                                        file + ": button at byte " + std::to_string(page.find("<a href")) +
                                            " left as it was: the link names no item number"}));
    ASSERT_EQ(Conversions().left.size(), 2u);
    // The tag recorded for a left button is only its opening tag, not the whole form.
    EXPECT_EQ(Conversions().left[0].tag, "<form action=\"https://www.paypal.com/cgi-bin/webscr\">");
    // The check agrees: nothing to convert.
    ResetChecks();
    EXPECT_EQ(CheckData(page, file.c_str(), "HT2041|http://www.quillmart.com/|hilltop", nullptr), "Success");
    // With its item the 2Checkout link carries its price into the hosted link (it used to lose it).
    std::string out = ConvertToHypertext(
        "<a href=\"https://www.2checkout.com/cgi-bin/sbuyers/cartpurchase.2c?sid=1&cart_order_id=G1&total=9.95\">x</a>",
        file.c_str(), "HT2041|http://www.quillmart.com/|hilltop");
    // With cart_order_id G1 the link converts: the order ID becomes itemID and total becomes
    // itemPrice.
    EXPECT_NE(out.find("itemID=G1&"), std::string::npos) << out;
    EXPECT_NE(out.find("itemPrice=9.95&"), std::string::npos) << out;
}

// A form's character references decode into the page's set, not the set the form's own text
// looks written in (a plain-ASCII form on a UTF-8 page used to decode into windows-1252).
TEST_F(PageConvertTest, ReferencesDecodeIntoThePageSet) {
    // Builds a PayPal form with item number E1 and the name "Caf&eacute;". The text passed in goes
    // before the name, so a case can add raw bytes to the form's own text.
    auto form = [](const std::string& text) {
        return "<form action=\"https://www.paypal.com/cgi-bin/webscr\"><input type=hidden name=item_number value=E1>" +
               text + "<input type=hidden name=item_name value=\"Caf&eacute;\"><input type=image src=b.gif></form>";
    };
    struct Case { const char* label; std::string page; const char* expected; };
    // The same reference &eacute; must become the two bytes C3 A9 on a UTF-8 page, declared by
    // meta or by byte-order mark. On a windows-1252 page it must become the single byte E9, even
    // when the form's text itself holds UTF-8 bytes.
    const Case cases[] = {
        {"meta charset utf-8", "<meta charset=utf-8>" + form(""), "itemDescription=Caf\xC3\xA9&"},
        {"byte-order mark", "\xEF\xBB\xBF" + form(""), "itemDescription=Caf\xC3\xA9&"},
        {"meta charset windows-1252, UTF-8 bytes in the form's text",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">" + form("\xC3\xA9 "),
         "itemDescription=Caf\xE9&"},
    };
    for (const Case& c : cases) {
        std::string out = ConvertToHypertext(c.page, dir_.File("r.html").c_str(),
                                             "HT2041|http://www.quillmart.com/|hilltop", false);
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.label << ": " << out;
    }
}

// A ">" inside a quoted value does not end the tag (the conversion used to leave ` 1m">` as
// visible text).
TEST_F(PageConvertTest, QuotedGreaterThanStaysInsideItsTag) {
    // Both the hosted and the PayPal default are checked, since each writes its own converted
    // button.
    for (const char* settings : {"HT2041|http://www.quillmart.com/|hilltop", "PayPal|a@b.com"}) {
        std::string out = ConvertToHypertext(
            "<p><form action=\"https://www.paypal.com/cgi-bin/webscr\" method=\"post\">\r\n"
            "<input type=\"hidden\" name=\"item_number\" value=\"T1\">\r\n"
            "<input type=\"hidden\" name=\"on1\" value=\"Size\"><input type=\"hidden\" name=\"os1\" value=\"Size >1m\">\r\n"
            "<input type=\"image\" src=\"b.gif\" alt=\"Buy > now\">\r\n</form></p>",
            dir_.File("gt.html").c_str(), settings);
        // If `>` inside the os1 value or the alt text ended a tag, a leftover `1m">` or ` now">`
        // would appear as visible text.
        EXPECT_EQ(out.find("1m\">"), std::string::npos) << out;
        EXPECT_EQ(out.find(" now\">"), std::string::npos) << out;
        EXPECT_NE(out.find("T1"), std::string::npos) << out;
    }
}

TEST_F(PageConvertTest, ConversionBackupsAndRefusal) {
    const std::string page = dir_.Write("shop.html", "x");
    const char* settings = "M|http://www.quillmart.com/|d";
    ConvertToHypertext("first", ("file:///" + page).c_str(), settings);
    ConvertToHypertext("second", page.c_str(), settings);
    ConvertToHypertext("third", page.c_str(), settings);
    EXPECT_EQ(test::ReadWhole(dir_.File("Original/shop.html")), "first");
    EXPECT_EQ(test::ReadWhole(dir_.File("Original/shop.html.bak")), "third");

    // Null settings, or 1000 characters of settings, return the page unchanged and raise one
    // "invalid Site Settings" box each.
    EXPECT_EQ(ConvertToHypertext("<p>page</p>", page.c_str(), nullptr), "<p>page</p>");
    EXPECT_EQ(ConvertToHypertext("<p>page</p>", page.c_str(), std::string(1000, 'x').c_str()), "<p>page</p>");
    EXPECT_EQ(boxes_.Texts(), (std::vector<std::string>{"Convert To Hypertext, invalid Site Settings.",
                                                        "Convert To Hypertext, invalid Site Settings."}));
}

TEST_F(PageConvertTest, CleanUpBackupsAndSupportOffer) {
    const std::string page = dir_.Write("shop.html", "x");
    // A page with nothing to clean comes back as it was, with no box and no backup written.
    EXPECT_EQ(CleanUpData("<p>fine</p>", page.c_str()), "<p>fine</p>");
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(page + ".bak"));

    boxes_.Queue({IDNO, IDNO, IDNO});  // Yes sends the pages to support: see the support tests
    // Each faulty page loses its stray end marker and raises the submit offer, answered No from
    // the queue. The first cleaned page is saved as ".orig", and ".bak" is overwritten each time,
    // so it ends with the third page.
    EXPECT_EQ(CleanUpData("one</QM-SELECTED>", page.c_str()), "one");
    EXPECT_EQ(CleanUpData("two</QM-SELECTED>", page.c_str()), "two");
    EXPECT_EQ(CleanUpData("three</QM-SELECTED>", page.c_str()), "three");
    EXPECT_EQ(test::ReadWhole(page + ".orig"), "one</QM-SELECTED>");
    EXPECT_EQ(test::ReadWhole(page + ".bak"), "three</QM-SELECTED>");
    ASSERT_EQ(boxes_.Boxes().size(), 3u);
    EXPECT_EQ(boxes_.Boxes()[0].text, "Do you want to submit your file before and after clean up to technical support?");
    EXPECT_EQ(boxes_.Boxes()[0].caption, "Clean Up Data");
    // The offer is a Yes/No box with a question icon.
    EXPECT_EQ(boxes_.Boxes()[0].style, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(PageConvertTest, PayPalDefaultWithoutAccountTakesTheStoredOne) {
    platform::ResetRegistry();
    // QUILLMART_REGISTRY points the registry store at a file in the temporary directory. The
    // registry is reset before the test and reset again, with the variable removed, at its end.
    setenv("QUILLMART_REGISTRY", dir_.File("registry.db").c_str(), 1);
    platform::CreateKey(platform::RootKey::LocalMachine, std::string(regkeys::kPayPalKey) + "\\stored@shop.example");
    platform::CreateKey(platform::RootKey::LocalMachine, regkeys::kSettingsKey);
    platform::SetString(platform::RootKey::LocalMachine, regkeys::kSettingsKey, regkeys::kDefaultPPEmail,
                        "stored@shop.example");
    const std::string page =
        "<a href=\"http://www.quillmart.com/cgi-bin/shopping.pl?MerchantID=M&itemID=9\"><img src=b.gif></a>";
    // Settings of just "PayPal" name no account, so the one stored account under the PayPal key,
    // also set as the default e-mail, becomes the business. The hosted itemID 9 becomes
    // item_number 9.
    std::string converted = ConvertToHypertext(page, dir_.File("p.html").c_str(), "PayPal");
    EXPECT_NE(converted.find("paypal.com/xclick/cmd=_cart&business=stored@shop.example&item_number=9"),
              std::string::npos) << converted;
    // With two stored accounts none is taken: the writer refuses and the link stays.
    platform::CreateKey(platform::RootKey::LocalMachine, std::string(regkeys::kPayPalKey) + "\\second@shop.example");
    EXPECT_EQ(ConvertToHypertext(page, dir_.File("p.html").c_str(), "PayPal"), page);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"PayPal seller e-mail not set."});
    platform::ResetRegistry();
    unsetenv("QUILLMART_REGISTRY");
}

// Under the FrontPage caller, CleanUpData returns only the body. The head and the body tags go,
// and blank or whitespace-only lines collapse, while the leading spaces of "  <p>b</p>" stay.
TEST_F(PageConvertTest, FrontPageGetsTheBody) {
    Caller().code = FRONT_PAGE;
    const std::string page = "<html><head><title>T</title></head>\r\n<body bgcolor=white>\r\n\r\n<p>a</p>\r\n"
                             "   \r\n\r\n  <p>b</p>\r\n</body></html>";
    EXPECT_EQ(CleanUpData(page, dir_.File("p.html").c_str()), "<p>a</p>\r\n  <p>b</p>\r\n");
}

// The body is the text after the opening body tag up to "</body>", or the text after "</title>"
// when there is no body tag, or the whole text when there are no tags. An unclosed "<body" gives
// nothing. Blank and whitespace-only lines are dropped, but a line's own indentation is kept.
TEST(ExtractPageBody, Cases) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY>\r\n\r\nText</BODY></HTML>", "Text"},
        {"no tags at all", "no tags at all"},
        {"<title>t</title>after title", "after title"},
        {"a\r\n\r\n  \r\nb\r\n   c", "a\r\nb\r\n   c"},
        {"<body", ""},
        {"x</body>y", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractPageBody(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qm
