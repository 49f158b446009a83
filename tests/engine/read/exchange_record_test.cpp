// Exchange records of pictures and blocks, error records, and the button-type answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/button_state.h"
#include "engine/read/exchange_record.h"
#include "engine/page/page_check.h"
#include "engine/model/records.h"
#include "support/message_boxes.h"

namespace qm {
namespace {

// The values of a record: "a","b",... (values hold no double quotes in these tests).
std::vector<std::string> Values(const std::string& record) {
    // Splits a record of the form "a","b" by dropping the first quote and cutting at each
    // three-character "," separator. Trace for "a","b" (size 7): the separator is found at 2, so
    // "a" is taken and pos becomes 5. No separator follows, so the last value is substr(5, 7-1-5)
    // = "b", which leaves out the closing quote. A record shorter than two characters gives no
    // values.
    std::vector<std::string> values;
    if (record.size() < 2) return values;
    size_t pos = 1;
    while (true) {
        size_t end = record.find("\",\"", pos);
        if (end == std::string::npos) {
            values.push_back(record.substr(pos, record.size() - 1 - pos));
            return values;
        }
        values.push_back(record.substr(pos, end - pos));
        // Skips the three characters of the separator so the next value starts after its opening
        // quote.
        pos = end + 3;
    }
}

// Reads a block under an action. With no special buffer, a zero-sized one is passed. The fourth
// argument stays nullptr here; the DefaultSpecialCommands test below passes text in its place.
std::string Hypertext(const std::string& block, const char* action, std::string* special = nullptr,
                      size_t size = 1000) {
    return GetHypertextRecord(block, {special, special ? size : 0}, action, nullptr);
}

// Hypertext reads take merchant values from page settings that CheckData fills. SetUp therefore
// clears page settings, checks and buttons before each test, so no values leak from one test into
// the next.
class ExchangeRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageSettings();
        ResetChecks();
        ResetButtons();
    }
    // Collects the message boxes shown during a test. Texts() returns their texts in order.
    test::ScriptedMessageBoxes boxes_;
};

// Page records such as GetShoppingData's have 32 values, and hypertext records have 34. Here the
// expected string is ERROR_NO_IMAGE followed by 31 more values (i runs 2..32), all empty except
// value 31, which is "1". That matches the default quantity seen in other records. The picture is
// not inside QM-SELECTED, so the page gives this error record.
TEST_F(ExchangeRecordTest, ErrorRecords) {
    std::string expected = "\"ERROR_NO_IMAGE\"";
    for (int i = 2; i <= 32; ++i) expected += i == 31 ? ",\"1\"" : ",\"\"";
    EXPECT_EQ(GetShoppingData("<html><body><IMG SRC=a.gif></body></html>", "page.html"), expected);
    // ErrorRecord's second argument sets the value count: 34 here, as in hypertext records. The
    // error name is always value 1.
    EXPECT_EQ(Values(ErrorRecord(ErrorToken(-2), 34))[0], "ERROR_MULTIPLE_IMAGES");
    EXPECT_EQ(Values(ErrorRecord(ErrorToken(-3), 34)).size(), 34u);
    EXPECT_EQ(Values(ErrorRecord(ErrorToken(-7), 34))[0], "ERROR_IMAGE_INSIDE_LINK");
    // An empty block read under "BuyQuillmart" gives the same no-image error as a page without a
    // selected picture.
    EXPECT_EQ(Values(Hypertext("", "BuyQuillmart"))[0], "ERROR_NO_IMAGE");
    // Two selected pictures.
    EXPECT_EQ(Values(GetShoppingData("<QM-SELECTED><IMG SRC=a.gif><IMG SRC=b.gif></QM-SELECTED>", "p.html"))[0],
              "ERROR_MULTIPLE_IMAGES");
}

// A picture inside QM-SELECTED gives a full 32-value page record. The page's SpecialSet line sets
// the default taxable value in value 6 (index 5).
TEST_F(ExchangeRecordTest, SelectedPictureOfAPage) {
    std::vector<std::string> v = Values(GetShoppingData(
        "<body><!!SpecialSet:DefaultTaxable=1><QM-SELECTED><IMG SRC=\"pen.gif\" WIDTH=80></QM-SELECTED></body>",
        "p.html"));
    ASSERT_EQ(v.size(), 32u);
    EXPECT_EQ(v[5], "1");         // the page's default taxable value
    EXPECT_EQ(v[16], "pen.gif");  // value 17, the picture
    EXPECT_EQ(v[29], "False");
    EXPECT_EQ(v[30], "1");
    EXPECT_EQ(v[31], "");
}

// A hosted link's query pairs fill fixed positions: SiteDirectory 1, MerchantID 2, itemID 3,
// itemDescription 4, itemPrice 6, BuyMethod 27, itemQty 30, the popup sizes 31 and 32, and
// ReviewCheckoutTarget 33. The attribute list is split at its first '|': "Colour" goes to value 7
// and the rest to value 8. Value 0 is the link's address up to its cgi-bin path. A pair no
// position takes, such as Gift=yes, goes into the special buffer as "&Gift=yes".
TEST_F(ExchangeRecordTest, HostedLinkRecord) {
    std::string special;
    std::vector<std::string> v = Values(Hypertext(
        "<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop&MerchantID=M1"
        "&BuyMethod=AddPopUp&itemID=P7&itemDescription=Pen&itemPrice=2.50&itemQty=3"
        "&itemAttributeList1=Colour|DESC:|DROPDOWN|||Red|Blue&itemExtend1=NoRepeat&popupWidth=600"
        "&popupHeight=400&ReviewCheckoutTarget=main&Gift=yes\"><IMG SRC=\"pen.gif\"></A>",
        "BuyQuillmart", &special));
    ASSERT_EQ(v.size(), 34u);
    EXPECT_EQ(v[0], "http://www.quillmart.com/");
    EXPECT_EQ(v[1], "shop");
    EXPECT_EQ(v[2], "M1");
    EXPECT_EQ(v[3], "P7");
    EXPECT_EQ(v[4], "Pen");
    EXPECT_EQ(v[6], "2.50");
    EXPECT_EQ(v[7], "Colour");
    EXPECT_EQ(v[8], "DESC:|DROPDOWN|||Red|Blue");
    EXPECT_EQ(v[9], "");
    EXPECT_EQ(v[27], "AddPopUp");
    // Without an itemQtyMethod pair, the link's quantity method reads as "Fixed".
    EXPECT_EQ(v[28], "Fixed");
    EXPECT_EQ(v[29], "True");
    EXPECT_EQ(v[30], "3");
    EXPECT_EQ(v[31], "600");
    EXPECT_EQ(v[32], "400");
    EXPECT_EQ(v[33], "main");
    EXPECT_EQ(special, "&Gift=yes");
}

// The library's own form reads back with every value, as its link does (it used to read as a
// link without query, giving an empty record).
TEST_F(ExchangeRecordTest, OwnFormRecord) {
    const std::string form =
        "        <FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/shopping.pl\"\r\n"
        "           ENCTYPE=\"x-www-form-encoded\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"SiteDirectory\"       VALUE=\"shop\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"MerchantID\"          VALUE=\"M1\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"Password\"            VALUE=\"BlankEntry\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"BuyMethod\"           VALUE=\"StayPut\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"P7\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"itemDescription\"     VALUE=\"Pen &quot;XL&quot;\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"itemTaxable\"         VALUE=\"1\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"itemPrice\"           VALUE=\"2.50\">\r\n"
        "        <INPUT TYPE=TEXT NAME=\"itemQty\"               VALUE=\"1\" SIZE=3>\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"itemQtyMethod\"       VALUE=\"Edit\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"itemAttributeList1\"  VALUE=\"Colour|DESC:|DROPDOWN|||Red|Blue\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"itemExtend1\"         VALUE=\"NoRepeat\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"Generator\"           VALUE=\"QuillmartEditor\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"ReviewCheckoutTarget\" VALUE=\"main\">\r\n"
        "        <INPUT TYPE=HIDDEN NAME=\"Gift\"                VALUE=\"yes\">\r\n"
        "        <INPUT TYPE=IMAGE SRC=\"pen.gif\" WIDTH=80 HEIGHT=20  BORDER=0>\r\n"
        "        </FORM>\r\n";
    // The form is read once as written and once with its eight leading spaces cut, so a block
    // starting directly at <FORM must read the same. The &quot; references in the description
    // decode to plain quotes. The IMAGE input fills values 22 to 24. Password and Generator land
    // neither in the record nor in the special buffer; only Gift does.
    for (const std::string& block : {form, form.substr(8)}) {
        std::string special;
        std::vector<std::string> v = Values(Hypertext(block, "BuyQuillmart", &special));
        ASSERT_EQ(v.size(), 34u);
        EXPECT_EQ(v[0], "http://www.quillmart.com/");
        EXPECT_EQ(v[1], "shop");
        EXPECT_EQ(v[2], "M1");
        EXPECT_EQ(v[3], "P7");
        EXPECT_EQ(v[4], "Pen \"XL\"");
        EXPECT_EQ(v[5], "1");
        EXPECT_EQ(v[6], "2.50");
        EXPECT_EQ(v[7], "Colour");
        EXPECT_EQ(v[8], "DESC:|DROPDOWN|||Red|Blue");
        EXPECT_EQ(v[22], "pen.gif");
        EXPECT_EQ(v[23], "80");
        EXPECT_EQ(v[24], "20");
        EXPECT_EQ(v[27], "StayPut");
        EXPECT_EQ(v[28], "Edit");
        EXPECT_EQ(v[29], "True");
        EXPECT_EQ(v[30], "1");
        EXPECT_EQ(v[33], "main");
        EXPECT_EQ(special, "&Gift=yes");
    }
    // A checkout form.
    std::vector<std::string> v = Values(Hypertext(
        "<FORM METHOD=POST ACTION=\"https://www.quillmart.com/qm/cgi-bin/shopping.pl\">"
        "<INPUT TYPE=HIDDEN NAME=\"SiteDirectory\" VALUE=\"d\"><INPUT TYPE=HIDDEN NAME=\"BuyMethod\" "
        "VALUE=\"Checkout\"><INPUT TYPE=SUBMIT VALUE=\"Pay\"></FORM>", "Checkout"));
    // The processing address keeps any path before cgi-bin, so this action gives ".../qm/" rather
    // than the bare host.
    EXPECT_EQ(v[0], "https://www.quillmart.com/qm/");
    EXPECT_EQ(v[1], "d");
}

// A PayPal link's merchant value is "PayPal|" plus its business account. It is read here even
// though the pairs follow a slash instead of a question mark.
TEST_F(ExchangeRecordTest, PaymentServicesAndPayPalForms) {
    std::vector<std::string> v = Values(Hypertext(
        "<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&business=shop@example.com&item_number=9\">Buy</A>",
        "BuyPayPal"));
    EXPECT_EQ(v[2], "PayPal|shop@example.com");
    EXPECT_EQ(v[3], "9");
    // A PayPal form is imported; without page settings value 3 names the account for BuyPayPal.
    const std::string form =
        "<form action=\"https://www.paypal.com/cgi-bin/webscr\" method=\"post\">"
        "<input type=\"hidden\" name=\"business\" value=\"me@example.com\">"
        "<input type=\"hidden\" name=\"item_number\" value=\"K1\">"
        "<input type=\"hidden\" name=\"amount\" value=\"$4\">"
        "<input type=\"image\" src=\"x.gif\" width=\"10\" height=\"12\"></form>";
    v = Values(Hypertext(form, "BuyPayPal"));
    EXPECT_EQ(v[2], "PayPal|me@example.com");
    EXPECT_EQ(v[3], "K1");
    // The leading "$" of the amount is dropped.
    EXPECT_EQ(v[6], "4");
    EXPECT_EQ(v[22], "x.gif");
    // The account is value 3 whatever the action (it used to be lost).
    EXPECT_EQ(Values(Hypertext(form, "Other"))[2], "PayPal|me@example.com");
    // The import of the form names the account too (value 3 used to stay empty), with the
    // mapping given or, without one, the mapping the form's domain chooses.
    std::string special;
    // ConvertFormRecord is run with the mapping given by name and with an empty mapping. In both
    // cases the account must reach value 3.
    for (std::string_view mapping : {std::string_view("PayPal"), std::string_view()}) {
        v = Values(ConvertFormRecord(form, {&special, 100}, "AddToOrder", mapping));
        EXPECT_EQ(v[2], "PayPal|me@example.com") << mapping;
        EXPECT_EQ(v[3], "K1") << mapping;
    }
    // A form without an account keeps value 3 empty.
    EXPECT_EQ(Values(ConvertFormRecord("<form action=\"https://www.paypal.com/cgi-bin/webscr\">"
                                       "<input type=hidden name=item_number value=K2></form>",
                                       {&special, 100}, "AddToOrder", "PayPal"))[2], "");
    // A link's account is decoded like its other values.
    v = Values(Hypertext("<A HREF=\"https://www.paypal.com/cgi-bin/webscr?cmd=_cart&business=seller%40example.com"
                         "&item_number=9&item_name=Tea+%22XL%22\">Buy</A>", "BuyPayPal"));
    // The link's values are percent- and plus-decoded: "%40" gives "@", "+" gives a space, and
    // "%22" gives a quote.
    EXPECT_EQ(v[2], "PayPal|seller@example.com");
    EXPECT_EQ(v[4], "Tea \"XL\"");
}

// The foreign forms real pages hold read through the mapping of the cart their action (or, for a
// form caught by a script, their fields) names.
TEST_F(ExchangeRecordTest, ForeignForms) {
    // One expected reading per form. The merchant goes to value 3 (index 2), the item identifier
    // to 4, the description to 5, the price to 7 and the quantity to 31. The quantity is "1"
    // wherever the form gives none.
    struct Case {
        const char* name;
        const char* form;
        const char* merchant;
        const char* id;
        const char* description;
        const char* price;
        const char* qty;
    } cases[] = {
        {"2Checkout", "<form action='https://www.2checkout.com/2co/buyer/purchase' method='post'>"
                      "<input type='hidden' name='sid' value='1303908'><input type='hidden' name='product_id' value='7'>"
                      "<input type='hidden' name='quantity' value='2'><input type=submit value='Buy'></form>",
         "2Checkout|1303908", "7", "", "", "2"},
        {"2Checkout lines", "<form action=\"https://www.2checkout.com/checkout/purchase\">"
                            "<input name=\"sid\" value=\"99\"><input name=\"cart_order_id\" value=\"A1\">"
                            "<input name=\"li_0_name\" value=\"Tea &amp; cake\"><input name=\"li_0_price\" value=\"3.00\"></form>",
         "2Checkout|99", "A1", "Tea & cake", "3.00", "1"},
        {"NOCHEX", "<form action=\"https://secure.nochex.com/\" method=\"post\">"
                   "<input value=\"shop@example.com\" name=\"merchant_id\" type=\"hidden\">"
                   "<input value=\"12.50\" name=\"amount\" type=\"hidden\"><input value=\"Lamp\" name=\"description\">"
                   "<input value=\"L-9\" name=\"order_id\" type=\"hidden\"></form>",
         "NOCHEX|shop@example.com", "L-9", "Lamp", "12.50", "1"},
        {"PayPal posting to #", "<form action=\"#\" method=\"post\"><input type=\"hidden\" name=\"cmd\" value=\"_cart\">"
                                "<input type=\"hidden\" name=\"add\" value=\"1\"><input type=\"hidden\" name=\"business\" value=\"me@example.com\">"
                                "<input type=\"hidden\" name=\"item_name\" value=\"Mug\"><input type=\"hidden\" name=\"item_number\" value=\"M2\">"
                                "<input type=\"hidden\" name=\"amount\" value=\"8.00\"></form>",
         "PayPal|me@example.com", "M2", "Mug", "8.00", "1"},
        {"not a cart", "<form action=\"cart.php\"><input type=\"hidden\" name=\"business\" value=\"x\">"
                       "<input name=\"item\" value=\"1\"><input type=submit value=\"Add to Cart\"></form>",
         "", "", "", "", "1"},
    };
    // Every form is read under "Other", an action with no cart of its own, so only the form
    // decides the mapping.
    for (const Case& c : cases) {
        std::vector<std::string> v = Values(Hypertext(c.form, "Other"));
        ASSERT_EQ(v.size(), 34u) << c.name;
        EXPECT_EQ(v[2], c.merchant) << c.name;
        EXPECT_EQ(v[3], c.id) << c.name;
        EXPECT_EQ(v[4], c.description) << c.name;
        EXPECT_EQ(v[6], c.price) << c.name;
        EXPECT_EQ(v[30], c.qty) << c.name;
        // The import without a mapping chooses the one reading uses and gives the same values
        // (the account used to be left out of value 3).
        std::string special;
        // Only the four cart forms are also checked through ConvertFormRecord. The plain form that
        // posts to cart.php stops after the reading checks.
        if (std::string_view(c.name) == "not a cart") continue;
        v = Values(ConvertFormRecord(c.form, {&special, 100}, "AddToOrder", ""));
        ASSERT_EQ(v.size(), 34u) << c.name;
        EXPECT_EQ(v[2], c.merchant) << c.name << " import";
        EXPECT_EQ(v[3], c.id) << c.name << " import";
        EXPECT_EQ(v[4], c.description) << c.name << " import";
        EXPECT_EQ(v[6], c.price) << c.name << " import";
    }
    // The import takes the mappings by name too.
    std::string special;
    // Lower-case names pick the same mappings as the readings above, and the merchant gets its
    // cart prefix as before.
    std::vector<std::string> v = Values(ConvertFormRecord(cases[2].form, {&special, 100}, "", "nochex"));
    EXPECT_EQ(v[2], "NOCHEX|shop@example.com");
    EXPECT_EQ(v[3], "L-9");
    EXPECT_EQ(v[6], "12.50");
    v = Values(ConvertFormRecord(cases[0].form, {&special, 100}, "", "2checkout"));
    EXPECT_EQ(v[2], "2Checkout|1303908");
    // A mapping of the merchant's own names for a PayPal form: the form's domain names the cart.
    v = Values(ConvertFormRecord("<form action=\"https://www.paypal.com/cgi-bin/webscr\"><input name=seller value=s@x>"
                                 "<input name=code value=C3></form>",
                                 {&special, 100}, "", "itemID=code&NonQuillmartCartID=seller"));
    EXPECT_EQ(v[2], "PayPal|s@x");
    EXPECT_EQ(v[3], "C3");
}

TEST_F(ExchangeRecordTest, ActionsAndPageSettings) {
    // A null action returns an error text in place of a record, and shows that same text in one
    // message box.
    EXPECT_EQ(Hypertext("<A HREF=x>", nullptr), "BstrGetHypertextData, No action.");
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"BstrGetHypertextData, No action."});

    // The 36-character MerchantID is cut to its first 31 characters. A relative link has no
    // processing address, so value 0 stays empty, and the quantity defaults to "1".
    std::vector<std::string> v = Values(Hypertext("<A HREF=\"x?a=1&MerchantID=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789&b=2\">",
                                                  "TechSupport"));
    EXPECT_EQ(v[2], "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");  // at most 31 characters
    EXPECT_EQ(v[30], "1");
    EXPECT_EQ(v[0], "");

    // A check of a page with a hosted-cart link fills the page settings ...
    EXPECT_EQ(CheckData("<body><a href=\"http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop"
                        "&MerchantID=M9&itemID=1\">x</a></body>",
                        "page.html", "M9|http://www.quillmart.com/|shop", nullptr),
              "MerchantID=M9");
    // ... which a link without merchant takes under "BuyQuillmart" and "Checkout".
    const std::string bare = "<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?itemID=5\">x</A>";
    // The link names neither merchant nor site. Under "BuyQuillmart" it takes the address, site
    // and merchant that the CheckData call above stored. Under "BuyPayPal", or for a "TechSupport"
    // link with no merchant, value 3 is only the "Quillmart|" prefix with no account.
    v = Values(Hypertext(bare, "BuyQuillmart"));
    EXPECT_EQ(v[0], "http://www.quillmart.com/");
    EXPECT_EQ(v[1], "shop");
    EXPECT_EQ(v[2], "M9");
    EXPECT_EQ(Values(Hypertext(bare, "BuyPayPal"))[2], "Quillmart|");
    v = Values(Hypertext("<A HREF=\"x\">", "TechSupport"));
    EXPECT_EQ(v[2], "Quillmart|");
}

// The default special commands, the fourth argument, reach the buffer only for a link without
// itemID. Once the link names an item, the buffer is emptied and the defaults are not used.
TEST_F(ExchangeRecordTest, DefaultSpecialCommandsForANewHostedButton) {
    std::string special;
    GetHypertextRecord("<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?MerchantID=M\">x</A>",
                       {&special, 100}, "BuyQuillmart", "&Ribbon=red");
    EXPECT_EQ(special, "&Ribbon=red");
    GetHypertextRecord("<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?MerchantID=M&itemID=2\">x</A>",
                       {&special, 100}, "BuyQuillmart", "&Ribbon=red");
    EXPECT_EQ(special, "");
}

// A 5000-character description survives whole, so the record built from it is not cut at any
// 4096-byte size.
TEST_F(ExchangeRecordTest, RecordsLongerThan4096BytesAreWhole) {
    std::string description(5000, 'd');
    std::vector<std::string> v = Values(Hypertext(
        "<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?itemID=1&itemDescription=" + description + "\">x</A>",
        "BuyQuillmart"));
    ASSERT_EQ(v.size(), 34u);
    EXPECT_EQ(v[4], description);
}

// DetermineButtonType returns an answer of "cart,Form", "cart,Hypertext", "QuillmartButton",
// "KeepSettings" or "NoButton", and writes a cart number. Cart starts at -1 in each case, so every
// expected number, 0 included, shows a write. A PayPal form whose cart matches the current
// "paypal" keeps the settings; an empty or null current asks for the form. A hosted link after the
// PayPal form wins with cart 1. Links or text naming a cart's site without an item read as no
// button.
TEST(ButtonType, Answers) {
    test::ScriptedMessageBoxes boxes;
    const std::string payPalForm =
        "<FORM ACTION=\"https://www.paypal.com/cgi-bin/webscr\"><INPUT NAME=\"ITEM_NAME\" VALUE=\"x\"></FORM>";
    struct Case {
        std::string block;
        const char* current;
        const char* answer;
        int cart;
    } cases[] = {
        {"", "", "KeepSettings", 0},
        {payPalForm, "paypal", "KeepSettings", 2},
        {payPalForm, "", "paypal,Form", 2},
        {payPalForm, nullptr, "paypal,Form", 2},
        {payPalForm + "<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?itemID=1\">x</A>", "", "QuillmartButton", 1},
        {"<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&item_number=4\">x</A>", "", "paypal,Hypertext", 2},
        {"<A HREF=\"https://www.paypal.com/\">PayPal home</A>", "", "NoButton", 0},
        {"<FORM><A HREF=\"http://justaddcommerce.com/x\"></A></FORM>", "", "justaddcommerce,Hypertext", 5},
        {"<FORM ACTION=\"http://www.ccnow.com/\">", "", "ccnow,Form", 6},
        {"<p>mail sales@quillmart.com</p>", "", "NoButton", 0},
        {"<p>plain</p>", "", "NoButton", 0},
    };
    for (const Case& c : cases) {
        int32_t cart = -1;
        EXPECT_EQ(DetermineButtonType(c.block, c.current, &cart), c.answer) << c.block;
        EXPECT_EQ(cart, c.cart) << c.block;
    }
}

}  // namespace
}  // namespace qm
