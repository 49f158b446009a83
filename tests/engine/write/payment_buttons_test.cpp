// PayPal, 2Checkout and NOCHEX links: parameters in their exact order, the account checks.
#include <gtest/gtest.h>

#include <string>

#include "engine/button_fixture.h"
#include "engine/write/button_common.h"
#include "engine/write/payment_buttons.h"

namespace qm::test {
namespace {

using PaymentButton = ButtonTest;

// The closing quote of the HREF and the picture the link wraps when a call passes empty image
// code; its ALT is the item number RB-1 that every expected link also carries.
const std::string kPicture = "\">\r\n<IMG SRC='ball.gif' WIDTH=40 HEIGHT=30 BORDER=0 ALT='RB-1'></A>";

struct Settings {
    // The fields are split in the constructor body, after work already holds the moved text, so
    // the split reads the copy this struct keeps alive.
    explicit Settings(std::string text) : work(std::move(text)) { fields = SplitSettingsFields(work); }
    std::string work;
    SettingsFields fields;
};

// Passes empty image code and the page name shop.html, and leaves both flags false, so the link
// wraps kPicture.
std::string PayPal(Image& image, const char* settings, const char* action = "BuyPayPal") {
    Settings s(settings);
    return OutputPayPalHypertextButtonCode(action, image, "", "shop.html", false, s.fields, false);
}

TEST_F(PaymentButton, PayPalParameters) {
    struct Case { const char* settings; const char* taxable; const char* shipping; const char* quantityMethod;
                  const char* qty; const char* method; const char* expected; };
    // Settings are split on "|". In the second case, field 3 becomes return, 4 cancel_return, 5
    // image_url, 6 cn, 7 currency_code (EUR instead of the default USD), and 8 handling. Quantity
    // method Edit gives undefined_quantity=1, Fixed with quantity 4 gives add=4, and the first
    // case without shipping gives no_shipping=0 and add=1.
    const Case cases[] = {
        {"PayPal|seller@x.com", "True", nullptr, "", "", "StayPut",
         "cmd=_cart&business=seller@x.com&item_number=RB-1&item_name=Red%20ball&amount=5.00&currency_code=USD"
         "&no_shipping=0&add=1&BuyMethod=StayPut&Generator=QuillmartEditor"},
        {"PayPal|seller@x.com||http://r|http://c|http://i|Thanks|EUR|2.00|True|True", nullptr, "1.50", "Edit", "3",
         "ReviewCheckout",
         "cmd=_cart&business=seller@x.com&item_number=RB-1&item_name=Red%20ball&amount=5.00&tax=0.00"
         "&currency_code=EUR&no_note=1&cn=Thanks&shipping2=1.50&pounds=7&undefined_quantity=1&on0=Size|S|M"
         "&shipping=1.50&shipping2=1.50&handling=2.00&Generator=QuillmartEditor&return=http://r"
         "&cancel_return=http://c&image_url=http://i"},
        {"PayPal|seller@x.com|||||||||False", "1", "2", "Fixed", "4", "",
         "cmd=_cart&business=seller@x.com&item_number=RB-1&item_name=Red%20ball&amount=5.00&currency_code=USD"
         "&shipping2=2&pounds=7&add=4&on0=Size|S|M&shipping=2&Generator=QuillmartEditor"},
    };
    for (const Case& c : cases) {
        Image image = Item();
        image.pTaxable = c.taxable;
        image.pShippingAmount = c.shipping;
        image.pShippingMeasure = "7";
        image.pQuantityMethod = c.quantityMethod;
        image.pQty = c.qty;
        image.pAddToOrderMethod = c.method;
        // An attribute is set only in the cases that have shipping, so on0 appears only in those
        // expected strings.
        image.pAttribute[0] = c.shipping ? "Size|S|M" : "";
        EXPECT_EQ(PayPal(image, c.settings),
                  "<A HREF=\"https://www.paypal.com/xclick/" + std::string(c.expected) + kPicture) << c.settings;
    }
}

TEST_F(PaymentButton, PayPalCheckoutAndMissingSeller) {
    Image image = Item();
    // The checkout action sends display=1 and no item fields.
    EXPECT_EQ(PayPal(image, "PayPal|s@x.com|||http://c", "CheckoutPayPal"),
              "<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&business=s@x.com&display=1"
              "&Generator=QuillmartEditor&cancel_return=http://c" + kPicture);
    // Settings holding only the service name have no seller field.
    Settings none("PayPal");
    // Two calls return the image code untouched, but the message list below must hold the warning
    // a single time.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(OutputPayPalHypertextButtonCode("BuyPayPal", image, "<IMG SRC=a>", "", true, none.fields, false),
                  "<IMG SRC=a>");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"PayPal seller e-mail not set."}));  // once only
}

TEST_F(PaymentButton, PayPalFromAConvertedForm) {
    Image image = Item();
    Settings s("PayPal|s@x.com");
    // The final true treats the image code as a form to convert. The output must begin with the
    // text that preceded the first input, and end with the image input turned into a lower-case
    // img with border=0 inside the link.
    std::string out = OutputPayPalHypertextButtonCode(
        "BuyPayPal", image, "<FORM action=y><i>Buy</i><input type=hidden name=a><INPUT type=image src=\"b.gif\" alt=B>"
        "<INPUT name=z></FORM>", "", false, s.fields, true);
    EXPECT_EQ(out.substr(0, 17), "<i>Buy</i><A HREF");
    EXPECT_EQ(out.substr(out.find("&Generator")), "&Generator=QuillmartEditor\"><img src=\"b.gif\" alt=B border=0></a>");
}

TEST_F(PaymentButton, TwoCheckoutParameters) {
    Image image = Item();
    // Field 3 becomes x_Login and field 4 becomes x_Receipt_Link_URL. Fields 5 to 7 become the
    // background, link and text colours.
    Settings full("2Checkout|||12345|http://rcpt|white|blue|black");
    EXPECT_EQ(Output2CheckoutHypertextButtonCode("Buy2Checkout", image, "", "", false, full.fields),
              "<A HREF=\"https://www.2checkout.com/cgi-bin/Abuyers/purchase.2c?x_Login=12345&x_Show_Form=PAYMENT_FORM"
              "&x_Color_Background=white&x_Color_Link=blue&x_Color_Text=black&x_Receipt_Link_Method=LINK"
              "&x_Receipt_Link_URL=http://rcpt&x_Email_Customer=TRUE&x_Email_Merchant=TRUE&x_Invoice_Num=RB-1"
              "&x_Description=Red%20ball&x_Amount=5.00&Generator=QuillmartEditor" + kPicture);
    // Without the receipt URL and the colours, only their parameters drop out. The rest keep their
    // order.
    Settings bare("2Checkout|||12345");
    EXPECT_EQ(Output2CheckoutHypertextButtonCode("Buy2Checkout", image, "", "", false, bare.fields),
              "<A HREF=\"https://www.2checkout.com/cgi-bin/Abuyers/purchase.2c?x_Login=12345&x_Show_Form=PAYMENT_FORM"
              "&x_Email_Customer=TRUE&x_Email_Merchant=TRUE&x_Invoice_Num=RB-1"
              "&x_Description=Red%20ball&x_Amount=5.00&Generator=QuillmartEditor" + kPicture);
    // Field 1 holds an address, but field 3, the seller number, is empty, so the image code comes
    // back unchanged.
    Settings none("2Checkout|x@y");
    EXPECT_EQ(Output2CheckoutHypertextButtonCode("Buy2Checkout", image, "<IMG>", "", true, none.fields), "<IMG>");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"2Checkout seller number not set."}));
}

TEST_F(PaymentButton, NochexParameters) {
    Image image = Item();
    // The image's checkout target is added as a TARGET attribute after the HREF.
    image.pReviewCheckoutTarget = "_blank";
    Settings s("NOCHEX|shop@x.com");
    // Here the passed image code, not kPicture, follows the link.
    EXPECT_EQ(OutputNochexHypertextButtonCode("BuyNOCHEX", image, "<IMG SRC=a.gif>", "", true, s.fields),
              "<A HREF=\"https://www.nochex.com/nochex.dll/checkout?email=shop@x.com&itemID=RB-1"
              "&description=Red%20ball&amount=5.00&Generator=QuillmartEditor\" TARGET=\"_blank\">\r\n"
              "<IMG SRC=a.gif></A>");
    Settings none("NOCHEX");
    EXPECT_EQ(OutputNochexHypertextButtonCode("BuyNOCHEX", image, "<IMG>", "", true, none.fields), "<IMG>");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"NOCHEX seller e-mail not set."}));
}

// The payment services get standard percent-encoding, not the hosted cart's private escapes
// (a description Tea "XL" used to reach PayPal as Tea 0x22XL0x22); the hosted link writes "+"
// as "%2B".
TEST_F(PaymentButton, StandardEncodingOfValues) {
    // Space, quote, "#", "=", "&", "+", "'" and "%" are escaped, the byte 0xE9 becomes %E9, and
    // the 0 of "0x" comes out as %30 while the other digits and letters stay as they are.
    const std::string text = "Tea \"XL\" #1 = a&b + c's 5% \xE9 0xAB";
    EXPECT_EQ(EncodeStandard(text), "Tea%20%22XL%22%20%231%20%3D%20a%26b%20%2B%20c%27s%205%25%20%E9%20%30xAB");
    Image image = Item();
    image.pDescription = "Tea \"XL\"";
    EXPECT_NE(PayPal(image, "PayPal|seller@x.com").find("&item_name=Tea%20%22XL%22&"), std::string::npos);
    // The "+" in the seller address becomes %2B, while "@" and "." are kept.
    EXPECT_NE(PayPal(image, "PayPal|shop+tea@x.com").find("&business=shop%2Btea@x.com&"), std::string::npos);
    EXPECT_EQ(EncodeValue("a+b", false), "a%2Bb");
    // With true, the "%" of %2B is encoded again, giving %252B.
    EXPECT_EQ(EncodeValue("a+b", true), "a%252Bb");
}

}  // namespace
}  // namespace qm::test
