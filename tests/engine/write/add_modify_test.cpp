// The selection operations from their 40 arguments: records and sites built from them,
// the choice of writer, the refusals and the mended Taxable and quote handling.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/write/add_modify.h"
#include "engine/button_fixture.h"
#include "library/button_operations.h"

namespace qm::test {
namespace {

using AddModify = ButtonTest;

// The 40 arguments of BstrAddModifyShopping for a plain add button.
struct Arguments {
    // Value-initialised, so every index the constructor does not set stays null, and tests can
    // null out any one argument.
    std::array<const char*, kAddModifyArguments> a{};
    // Fills the indexes these tests rely on: 0 is the action, 1 the selected HTML, 2 the page
    // path, 3 the processing URL, 4 the site directory, 5 the "|"-separated site settings, 6 to 9
    // the item id, description, taxable and price. 30 is the add-to-order method and 37 the output
    // kind, "Form" or "Hypertext".
    Arguments(const char* action, const char* output) {
        a[0] = action;
        a[1] = "<IMG SRC=\"ball.gif\">";
        a[2] = "C:\\web\\shop.html";
        a[3] = "http://www.quillmart.com/";
        a[4] = "shop1";
        a[5] = "M100|http://www.quillmart.com/|shop1";
        a[6] = "RB-1";
        a[7] = "Red ball";
        a[8] = "True";
        a[9] = "5.00";
        a[30] = "StayPut";
        a[33] = "1";
        a[37] = output;
    }
    std::string Run() const { return AddModifyFromArguments(a.data()); }
};

TEST_F(AddModify, MerchantIdOnlyForBuyQuillmart) {
    Arguments buy("BuyQuillmart", "Form");
    // The padding blanks are part of the written form line; the merchant id is the settings' first
    // "|" field.
    EXPECT_NE(buy.Run().find("NAME=\"MerchantID\"          VALUE=\"M100\">"), std::string::npos);
    buy.a[5] = "ABCDEFGHIJKLMNOPQRS|x";
    // A 19-character first field is cut to 15 characters.
    EXPECT_NE(buy.Run().find("VALUE=\"ABCDEFGHIJKLMNO\">"), std::string::npos);  // 15 characters
    Arguments add("AddToOrder", "Form");
    EXPECT_EQ(add.Run().find("MerchantID"), std::string::npos);
}

// "False", "0" and null all write form value 0, and add "&tax=0.00" to the hypertext link of the
// payment service; "True", "1" and empty count as taxable.
TEST_F(AddModify, TaxableFalseOrZeroMeansNotTaxable) {
    struct Case { const char* taxable; const char* form; const char* payPalTax; };
    const Case cases[] = {{"True", "VALUE=\"1\"", ""}, {"False", "VALUE=\"0\"", "&tax=0.00"},
                          {"0", "VALUE=\"0\"", "&tax=0.00"}, {nullptr, "VALUE=\"0\"", "&tax=0.00"},
                          {"1", "VALUE=\"1\"", ""}, {"", "VALUE=\"1\"", ""}};
    for (const Case& c : cases) {
        Arguments form("BuyQuillmart", "Form");
        form.a[8] = c.taxable;
        EXPECT_NE(form.Run().find(std::string("NAME=\"itemTaxable\"         ") + c.form), std::string::npos)
            << (c.taxable ? c.taxable : "null");
        Arguments payPal("BuyPayPal", "Hypertext");
        // This service needs its own settings form, the service name, "|" and the account.
        payPal.a[5] = "PayPal|s@x.com";
        payPal.a[8] = c.taxable;
        std::string link = payPal.Run();
        // The link has "&tax=0.00" exactly when the row's payPalTax text is non-empty.
        EXPECT_EQ(link.find("&tax=0.00") != std::string::npos, *c.payPalTax != '\0') << link;
    }
}

TEST_F(AddModify, ValuesAppliedOnTheWay) {
    Arguments args("BuyQuillmart", "Hypertext");
    args.a[9] = "$7.25";
    args.a[30] = "AddPopUp";
    args.a[34] = "";
    args.a[35] = "abc";
    // Special commands: the text before the first "&" is dropped, so is the entry with an empty
    // name, and so are the trailing blanks.
    args.a[36] = "x&Color=red&=nope&Size=L   ";
    std::string out = args.Run();
    // The dollar sign is stripped from the price "$7.25".
    EXPECT_NE(out.find("&itemPrice=7.25&"), std::string::npos);
    // With a[34] empty and a[35] not a number, the pop-up link still gets width 550 and height
    // 500.
    EXPECT_NE(out.find("&popupWidth=550&popupHeight=500"), std::string::npos);
    EXPECT_NE(out.find("&ProductFilename=shop.html&Color=red&Size=L','popup'"), std::string::npos) << out;
    // A leading blank makes the whole text invalid (nullopt); otherwise entries without "=" or
    // with an empty name are dropped.
    EXPECT_EQ(CleanSpecialCommands(" &a=1"), std::nullopt);
    EXPECT_EQ(CleanSpecialCommands("&a=1&b=2&="), "&a=1&b=2");
    EXPECT_EQ(CleanSpecialCommands("&a&&b=2&"), "&b=2");
}

TEST_F(AddModify, PopUpInputFromAttributesAndQuantity) {
    struct Case { const char* options1; const char* options2; const char* quantity; const char* special; const char* popUp; };
    // PopUpInput follows the first attribute that has options. A checkbox or editable list names
    // its first value, a dropdown its value, and a radio list ending in "CHECKBOX" closes the
    // pop-up. A special "&item2QtyMethod=Checkbox" switches it to item2Qty.
    const Case cases[] = {
        {"DESC:x|CHECKBOX|||a|b", nullptr, "", "", "itemAttribute1Value1"},
        {"DESC:x|RADIO|||a|b|CHECKBOX", nullptr, "", "", "ClosePopupWindow"},
        {"DESC:x|DROPDOWN|||a|b", nullptr, "", "", "itemAttribute1Value"},
        {nullptr, "DESC:x|EDITABLE|||a|b", "", "", "itemAttribute2Value1"},
        {nullptr, "DESC:x|DROPDOWN|||a|b", "", "", "itemAttribute2Value"},
        {"DESC:x|CHECKBOX|||a|b", nullptr, "", "&item2QtyMethod=Checkbox", "item2Qty"},
        {"DESC:x|CHECKBOX|||a|b", nullptr, "Edit", "", "itemQty"},  // an edited quantity always wins
    };
    for (const Case& c : cases) {
        Arguments args("BuyQuillmart", "Form");
        args.a[10] = "A1"; args.a[11] = c.options1;
        args.a[12] = "A2"; args.a[13] = c.options2;
        args.a[31] = c.quantity;
        args.a[36] = c.special;
        EXPECT_NE(args.Run().find(std::string("NAME=\"PopUpInput\"          VALUE=\"") + c.popUp + "\">"),
                  std::string::npos) << c.popUp;
    }
}

// Each refusal returns the given HTML unchanged and shows just its message; a null message means
// no box at all.
TEST_F(AddModify, RefusalsAndPassThrough) {
    struct Case { const char* action; const char* html; const char* settings; const char* url; const char* dir;
                  const char* output; const char* message; };
    const Case cases[] = {
        {"BuyQuillmart", "<FORM action=x><INPUT type=submit></FORM>", "M", "u/", "d", "Form",
         "No image selected. An image must be selected to add shopping code to it (AddModify)."},
        {"BuyPayPal", "<IMG>", "", "u/", "d", "Hypertext", "Shopping cart not identified."},
        {"CheckoutPayPal", "<IMG>", "", "u/", "d", "Hypertext", "PayPal shopping cart not identified."},
        {"BuyQuillmart", "<IMG>", "M", nullptr, "d", "Form", "Processing URL not specified."},
        {"BuyQuillmart", "<IMG>", "M", "u/", nullptr, "Form", "Site Directory not specified."},
        {nullptr, "<IMG>", "M", "u/", "d", "Form", "Action not specified."},
        {"BuyPayPal", "<IMG>", "PayPal|s@x.com", "u/", "d", "Form", nullptr},  // no form for PayPal
        {"BuySomething", "<IMG>", "X", "u/", "d", "Form", nullptr},
        {"Dance", "<IMG>", "X", "u/", "d", "Form", nullptr},
    };
    for (const Case& c : cases) {
        // The boxes come from the fixture and collect across rows, so they are cleared for each
        // row.
        boxes.Clear();
        Arguments args(c.action, c.output);
        args.a[1] = c.html;
        args.a[3] = c.url;
        args.a[4] = c.dir;
        args.a[5] = c.settings;
        EXPECT_EQ(args.Run(), c.html);
        EXPECT_EQ(boxes.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    Arguments noFile("BuyQuillmart", "Form");
    noFile.a[2] = nullptr;
    // A null page path gives an empty result rather than the HTML.
    EXPECT_EQ(noFile.Run(), "");
    Arguments noHtml("BuyQuillmart", "Hypertext");
    noHtml.a[1] = nullptr;  // taken as empty: a link with nothing inside
    EXPECT_EQ(noHtml.Run().substr(0, 9), "<A HREF=\"");
}

// One entry point for every action. Each link starts with its service's address and fixed
// parameters, and ends by wrapping the selected HTML up to "</A>".
TEST_F(AddModify, EveryServiceThroughOneEntry) {
    struct Case { const char* action; const char* settings; const char* start; };
    const Case cases[] = {
        {"BuyQuillmart", "M", "<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop1&MerchantID=M&BuyMethod=StayPut"},
        {"AddToOrder", "M", "<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop1&BuyMethod=StayPut"},
        {"Checkout", "M", "<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop1&BuyMethod=Checkout&Generator"},
        {"BuyPayPal", "PayPal|s@x.com", "<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&business=s@x.com&item_number=RB-1"},
        {"CheckoutPayPal", "PayPal|s@x.com", "<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&business=s@x.com&display=1"},
        {"Buy2Checkout", "2Checkout|||99", "<A HREF=\"https://www.2checkout.com/cgi-bin/Abuyers/purchase.2c?x_Login=99"},
        {"BuyNOCHEX", "NOCHEX|n@x.com", "<A HREF=\"https://www.nochex.com/nochex.dll/checkout?email=n@x.com&itemID=RB-1"},
    };
    for (const Case& c : cases) {
        Arguments args(c.action, "Hypertext");
        args.a[5] = c.settings;
        std::string out = args.Run();
        EXPECT_EQ(out.substr(0, std::strlen(c.start)), c.start) << c.action;
        EXPECT_TRUE(out.ends_with("\r\n<IMG SRC=\"ball.gif\"></A>")) << out;
    }
}

TEST_F(AddModify, CheckoutAndFrontPageHeader) {
    // The checkout link carries the page file name and target both as a parameter and as the
    // TARGET attribute.
    std::string out = CheckoutSelection("<IMG SRC=c.gif>", "shop.html", "http://q/", "d", "M", "_top", "Checkout");
    EXPECT_EQ(out, "<A HREF=\"http://q/cgi-bin/shopping.pl?SiteDirectory=d&MerchantID=M&BuyMethod=Checkout"
                   "&Generator=QuillmartEditor&ProductFilename=shop.html&ReviewCheckoutTarget=_top\" TARGET=\"_top\">\r\n"
                   "<IMG SRC=c.gif></A>");
    // Caller name and code are set here for CheckoutPage. The rebuilt page starts at the paragraph
    // with the picture replaced by a review-order block, and carries neither body tags nor blank
    // lines.
    Caller().name = "FrontPage";
    Caller().code = FRONT_PAGE;
    std::string page = CheckoutPage("<html><head></head><body>\r\n<P><QM-SELECTED><IMG SRC=c.gif></QM-SELECTED></P>\r\n\r\n</body></html>",
                                    "shop.html", "http://q/", "d", "M");
    EXPECT_EQ(page.substr(0, 34), "<P><QuillmartShopCart,ReviewOrder>");
    EXPECT_EQ(page.find("body"), std::string::npos);
    EXPECT_EQ(page.find("\r\n\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qm::test
