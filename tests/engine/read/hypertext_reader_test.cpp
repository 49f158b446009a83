// Reading links and forms back into button records: bounds, carts, pairs, attributes, escapes.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/attribute_forms.h"
#include "engine/read/hypertext_reader.h"
#include "engine/model/records.h"
#include "engine/read/url_escapes.h"
#include "support/message_boxes.h"
#include "support/packed.h"

namespace qm {
namespace {

using test::Value;

struct Read {
    Image image;
    WebSite site;
    int selection = 99, images = 99;
    std::string special;
};

// Starts from EmptyWebSite on every call, so each test reads one block with no cart left over from
// an earlier read. The special-commands buffer gets specialSize as its capacity; the default of
// 1000 is large enough that only the buffer-size tests cut pairs off.
Read ReadBlock(const std::string& block, size_t specialSize = 1000) {
    Read r;
    r.site = EmptyWebSite();
    // The record is copied out of the returned reference before returning, and the tests then read
    // its text fields through S.
    Image& image = GetHypertextData(block, r.selection, r.images, r.site, {&r.special, specialSize});
    r.image = image;
    return r;
}

// Maps null to "(null)", so a field the reader never set fails differently from one it set to
// empty text. CommentedOutLinks, for example, expects "" for pID, not "(null)".
std::string S(const char* text) { return text ? text : "(null)"; }

TEST(HypertextReader, PopUpLinkToTheHostedCart) {
    test::ScriptedMessageBoxes boxes;
    // The query sits inside window.open's first argument, and a CRLF breaks the argument list. The
    // reader still takes the pairs and cuts the processing URL back to scheme and host with a
    // trailing slash.
    Read r = ReadBlock(
        "<A HREF=\"javascript:window.open('http://www.quillmart.com/cgi-bin/shopping.pl?"
        "itemID=7&itemQty=2','popup',\r\n'WIDTH=550,HEIGHT=500')\"><IMG SRC=\"b.gif\"></A>");
    EXPECT_EQ(S(r.site.pProcessingURL), "http://www.quillmart.com/");
    EXPECT_EQ(S(r.image.pID), "7");
    EXPECT_EQ(S(r.image.pQty), "2");
    // A script link reads as an add-item button with Fixed quantity and the ReviewCheckout method,
    // although neither is written in the query.
    EXPECT_EQ(S(r.image.pQuantityMethod), "Fixed");
    EXPECT_EQ(S(r.image.pAddToOrderMethod), "ReviewCheckout");
    EXPECT_EQ(Value(r.site.nCartType), HOSTED_CART);
    EXPECT_EQ(Value(r.image.nType), IMAGE_ADD_ITEM);
    EXPECT_EQ(r.selection, 0);
    EXPECT_EQ(r.images, 1);
    // A single recognised cart raises no message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(HypertextReader, ScriptLinksArePercentDecodedOnceMore) {
    // The writers escape "&" in a javascript: link as "%2526" (the browser decodes it once).
    Read r = ReadBlock(
        "<A HREF=\"javascript:window.open('http://www.quillmart.com/cgi-bin/shopping.pl?"
        "itemID=A%2526B&itemDescription=50%25%20off','popup')\">x</A>");
    // The script link gets an extra standard decoding pass, so "%2526" becomes "%26" and the
    // hosted decoding then turns that into "&". In the same way, "50%25%20off" yields "50% off".
    EXPECT_EQ(S(r.image.pID), "A&B");
    EXPECT_EQ(S(r.image.pDescription), "50% off");
    // An ordinary link keeps "%25" as it is.
    r = ReadBlock("<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?itemID=A%2526B\">x</A>");
    // Without the extra pass, the hosted decoding leaves "%25" alone, because it only knows a few
    // percent escapes.
    EXPECT_EQ(S(r.image.pID), "A%2526B");
}

TEST(HypertextReader, EveryKeyOfTheHostedLink) {
    // Exercises each key the hosted reader maps into the site or the record. Color is the only
    // pair the reader does not recognise and that also has a non-empty value.
    Read r = ReadBlock(
        "<a href=\"http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop&MerchantID=M7"
        "&BuyMethod=StayPut&itemID=A%201&itemDescription=Blue%200x22cup0x22%20%26%20saucer"
        "&itemTaxable=1&itemPrice=9.95&itemShippingAmount=2&itemShippingMeasure=3"
        "&itemMaxQtyDigits=2&itemQty=4&itemQtyMethod=Edit&itemExtend1=NoRepeat"
        "&itemAttributeList1=Size|DESC:|DROPDOWN|||S|M&itemAttributeList:=Last|x"
        "&Generator=QuillmartEditor&ProductFilename=p.html&NoResponse=1"
        "&ReviewCheckoutTarget=cart&Color=red&Empty=&NoValue&popupWidth=320px&popupHeight=x\">"
        "Buy</A>");
    EXPECT_EQ(S(r.site.pSiteDirectory), "shop");
    EXPECT_EQ(S(r.site.pMerchantID), "M7");
    EXPECT_EQ(S(r.image.pID), "A 1");
    // "%20" gives a blank, "0x22" a double quote and "%26" an ampersand, all within one value.
    EXPECT_EQ(S(r.image.pDescription), "Blue \"cup\" & saucer");
    EXPECT_EQ(S(r.image.pTaxable), "1");
    EXPECT_EQ(S(r.image.pPrice), "9.95");
    EXPECT_EQ(S(r.image.pShippingAmount), "2");
    EXPECT_EQ(S(r.image.pShippingMeasure), "3");
    EXPECT_EQ(S(r.image.pMaxQtyDigits), "2");
    EXPECT_EQ(S(r.image.pQty), "4");
    EXPECT_EQ(S(r.image.pQuantityMethod), "Edit");
    EXPECT_EQ(S(r.image.pAddToOrderMethod), "StayPut");
    // The key itemExtend1 with the value NoRepeat sets the flag; it is not kept as text.
    EXPECT_EQ(Value(r.image.bNoRepeat), 1);
    // Already in the current attribute form, so the value is kept unchanged.
    EXPECT_EQ(S(r.image.pAttribute[0]), "Size|DESC:|DROPDOWN|||S|M");
    // The character after "itemAttributeList" picks the slot. ':' follows '9' in ASCII, so it
    // lands in the tenth slot, and the older "name|values" form is rewritten to the current
    // dropdown form.
    EXPECT_EQ(S(r.image.pAttribute[9]), "Last|DESC:|DROPDOWN|||x");
    EXPECT_EQ(S(r.image.pReviewCheckoutTarget), "cart");
    // Leading digits are read, so "320px" gives 320 and "x" gives 0.
    EXPECT_EQ(Value(r.image.nPopupWidth), 320);
    EXPECT_EQ(Value(r.image.nPopupHeight), 0);
    // Recognised keys such as Generator, ProductFilename, NoResponse and ReviewCheckoutTarget
    // never reach the buffer either.
    EXPECT_EQ(r.special, "&Color=red");  // the empty value and the pair without "=" are dropped
    EXPECT_EQ(r.images, 1);              // a text link of a recognised cart counts as one
}

// A link inside a comment is no button; the live link after it is read.
TEST(HypertextReader, CommentedOutLinks) {
    // The whole anchor lies inside an HTML comment, so the block holds no live link.
    const std::string old = "<!-- <A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?itemID=OLD\">x</A> -->";
    Read r = ReadBlock(old);
    // The field is empty text rather than null, and no cart is recognised.
    EXPECT_EQ(S(r.image.pID), "");
    EXPECT_EQ(Value(r.site.nCartType), UNDEFINED_CART);
    // The live link comes first and the commented copy after it does not replace the record.
    r = ReadBlock("<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?itemID=NEW\">y</A>" + old);
    EXPECT_EQ(S(r.image.pID), "NEW");
}

// 2Checkout's current link names (a "cartpurchase" link used to read with neither item nor
// price, and its conversion lost the price).
TEST(HypertextReader, TwoCheckoutPurchaseLinks) {
    // The empty product_id is passed over. The item comes from cart_order_id, the price from
    // total, and the description from li_0_name, with '+' read as a blank.
    Read r = ReadBlock("<a href=\"https://www.2checkout.com/2co/buyer/cartpurchase1c.2c?sid=1303908&product_id=&quantity=1"
                       "&cart_order_id=GC-5&total=9.95&li_0_name=Gift+card\">Buy</a>");
    EXPECT_EQ(Value(r.site.nCartType), TWOCHECKOUT_CART);
    // The sid value becomes the account, prefixed with the service name and a bar.
    EXPECT_EQ(S(r.site.pMerchantID), "2Checkout|1303908");
    EXPECT_EQ(S(r.image.pID), "GC-5");
    EXPECT_EQ(S(r.image.pPrice), "9.95");
    EXPECT_EQ(S(r.image.pDescription), "Gift card");
    EXPECT_EQ(S(r.image.pQty), "1");
}

TEST(HypertextReader, BuyMethods) {
    struct Case {
        const char* query;
        int type;
        const char* method;
    } cases[] = {
        {"BuyMethod=Checkout", IMAGE_REVIEW_ORDER, ""},
        {"BuyMethod=AddAndCheckout&itemID=1", IMAGE_ADD_ITEM, "ReviewCheckout"},
        {"BuyMethod=AddPopUp&itemID=1", IMAGE_ADD_ITEM, "AddPopUp"},
        {"BuyMethod=Other&itemID=1", IMAGE_ADD_ITEM, "ReviewCheckout"},
    };
    for (const Case& c : cases) {
        Read r = ReadBlock(std::string("<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?") +
                           c.query + "\">x</A>");
        // Streams the query into the failure message so a failing case names itself.
        EXPECT_EQ(Value(r.image.nType), c.type) << c.query;
        EXPECT_EQ(S(r.image.pAddToOrderMethod), c.method) << c.query;
    }
}

TEST(HypertextReader, SpecialCommandsStopAtTheBufferSize) {
    const std::string link = "<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?itemID=1&ab=cd&ef=gh\">x</A>";
    // A pair is taken while length + key + value + 3 stays below the size.
    EXPECT_EQ(ReadBlock(link, 7).special, "");
    EXPECT_EQ(ReadBlock(link, 8).special, "&ab=cd");
    EXPECT_EQ(ReadBlock(link, 13).special, "&ab=cd");
    EXPECT_EQ(ReadBlock(link, 14).special, "&ab=cd&ef=gh");
    // Without a buffer the pairs are dropped and nothing fails.
    int selection, images;
    WebSite site = EmptyWebSite();
    // The overload without a special-commands argument still reads the record.
    EXPECT_EQ(S(GetHypertextData(link, selection, images, site).pID), "1");
}

TEST(HypertextReader, PayPalLinkShippingTwiceKeepsTheLast) {
    // Two shipping keys set the same field. pounds goes to the measure, add to the quantity, and
    // on0/on2 to attribute slots 0 and 2.
    Read r = ReadBlock(
        "<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&business=me%40x.com&item_number=P%201"
        "&item_name=Mug&amount=3.50&shipping=1.00&shipping2=2.00&pounds=5&add=3&on0=Red&on2=Big\">"
        "<IMG SRC=\"buy.gif\"></A>");
    EXPECT_EQ(Value(r.site.nCartType), PAYPAL_CART);
    // The account is decoded like the other values.
    EXPECT_EQ(S(r.site.pMerchantID), "PayPal|me@x.com");
    EXPECT_EQ(S(r.site.pNonQuillmartCartID), "me@x.com");
    EXPECT_EQ(S(r.image.pID), "P 1");
    EXPECT_EQ(S(r.image.pDescription), "Mug");
    EXPECT_EQ(S(r.image.pPrice), "3.50");
    EXPECT_EQ(S(r.image.pShippingAmount), "2.00");
    EXPECT_EQ(S(r.image.pShippingMeasure), "5");
    EXPECT_EQ(S(r.image.pQty), "3");
    EXPECT_EQ(S(r.image.pQuantityMethod), "Fixed");
    EXPECT_EQ(S(r.image.pAttribute[0]), "Red");
    // The untouched slot 1 reads as empty text, not null.
    EXPECT_EQ(S(r.image.pAttribute[1]), "");
    EXPECT_EQ(S(r.image.pAttribute[2]), "Big");
}

TEST(HypertextReader, HandWrittenLinksWithAmpEntities) {
    // Found in a shop page of the corpus: pairs separated by "&amp;" in an old xclick link.
    Read r = ReadBlock(
        "<a href=\"https://secure.paypal.com/xclick/business=shop%40example.org&amp;item_number=D1"
        "&amp;item_name=Donation&amp;no_shipping=1\">Give</a>");
    EXPECT_EQ(Value(r.site.nCartType), PAYPAL_CART);
    EXPECT_EQ(S(r.site.pMerchantID), "PayPal|shop@example.org");
    EXPECT_EQ(S(r.image.pID), "D1");
    EXPECT_EQ(S(r.image.pDescription), "Donation");
}

TEST(HypertextReader, PaymentServices) {
    struct Case {
        const char* block;
        int cart;
        const char* merchant;
        const char* id;
        const char* quantityMethod;
    } cases[] = {
        {"<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&item_number=9&undefined_quantity=1\">x</A>",
         PAYPAL_CART, "PayPal|", "9", "Edit"},
        {"<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&business=a@b&item_name=no%20number\">x</A>",
         UNDEFINED_CART, "", "", "Fixed"},
        {"<A HREF=\"https://www.2checkout.com/cgi-bin/Abuyers/purchase.2c?x_Login=123&x_Invoice_Num=I9"
         "&x_Description=D&x_Amount=4\">x</A>",
         TWOCHECKOUT_CART, "2Checkout|123", "I9", "Fixed"},
        {"<A HREF=\"https://www.nochex.com/nochex.dll/checkout?itemID=N1&amount=2\">x</A>",
         NOCHEX_CART, "NOCHEX|", "N1", "Fixed"},
    };
    for (const Case& c : cases) {
        Read r = ReadBlock(c.block);
        EXPECT_EQ(Value(r.site.nCartType), c.cart) << c.block;
        EXPECT_EQ(S(r.site.pMerchantID), c.merchant) << c.block;
        EXPECT_EQ(S(r.image.pID), c.id) << c.block;
        EXPECT_EQ(S(r.image.pQuantityMethod), c.quantityMethod) << c.block;
    }
}

TEST(HypertextReader, CartRecognition) {
    test::ScriptedMessageBoxes boxes;
    // A domain after the "?" is not searched; the hosted e-mail domain is no hit.
    Read r = ReadBlock("<A HREF=\"http://shop.quillmart.com/cgi-bin/shopping.pl?itemID=1&Note=paypal.com\">x</A>");
    EXPECT_EQ(Value(r.site.nCartType), HOSTED_CART);
    // A mailto link to the hosted domain is not recognised as a cart and raises no message.
    r = ReadBlock("<A HREF=\"mailto:sales@quillmart.com\">x</A>");
    EXPECT_EQ(Value(r.site.nCartType), UNDEFINED_CART);
    EXPECT_TRUE(boxes.Boxes().empty());

    // A payment cart is kept against a later different one, after a message.
    r = ReadBlock("<A HREF=\"https://www.paypal.com/nochex.com/xclick/item_number=3\">x</A>");
    EXPECT_EQ(Value(r.site.nCartType), PAYPAL_CART);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "ERROR Data for two shopping carts in file.  These are cart PayPal, NOCHEX.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Quillmart Utility DLL");
    boxes.Clear();

    // The hosted cart gives way to a payment cart found later.
    r = ReadBlock("<A HREF=\"http://quillmart.com/x/www.paypal.com/xclick/item_number=5\">x</A>");
    EXPECT_EQ(Value(r.site.nCartType), PAYPAL_CART);
    EXPECT_TRUE(boxes.Boxes().empty());

    // JAC and CCNOW links still set their cart type, but each raises one "not yet supported"
    // error, checked in order below.
    r = ReadBlock("<A HREF=\"http://www.justaddcommerce.com/buy?sku=1\"><IMG SRC=a.gif></A>");
    EXPECT_EQ(Value(r.site.nCartType), JAC_CART);
    r = ReadBlock("<A HREF=\"http://www.ccnow.com/buy?sku=1\">x</A>");
    EXPECT_EQ(Value(r.site.nCartType), CCNOW_CART);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"ERROR: JAC Cart not yet supported.",
                                                       "ERROR: CCNOW Cart not yet supported."}));
}

TEST(HypertextReader, BoundsAndImageCount) {
    // Two pictures in one anchor.
    Read r = ReadBlock("<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?itemID=1\"><IMG SRC=a.gif>"
                       "<IMG SRC=b.gif></A>");
    EXPECT_EQ(r.images, 2);
    // Pictures outside the anchor count too; the last anchor is the button.
    r = ReadBlock("<IMG SRC=x.gif> <A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?itemID=1\">a</A>"
                  " <A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?itemID=2\"><IMG SRC=b.gif></A>");
    EXPECT_EQ(r.images, 3);
    // With two anchors, the record comes from the last one.
    EXPECT_EQ(S(r.image.pID), "2");
    // No anchor or form: defaults, type add item.
    r = ReadBlock("just text <IMG SRC=a.gif>");
    EXPECT_EQ(r.selection, 0);
    EXPECT_EQ(r.images, 1);
    EXPECT_EQ(Value(r.image.nType), IMAGE_ADD_ITEM);
    EXPECT_EQ(Value(r.site.nCartType), UNDEFINED_CART);
    // A block that ends inside the query.
    r = ReadBlock("<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?itemID=12&itemPr");
    EXPECT_EQ(S(r.image.pID), "12");
    r = ReadBlock("<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?");
    EXPECT_EQ(S(r.image.pID), "");
    // A link cut before any query yields no processing URL at all.
    r = ReadBlock("<A HREF=\"http://quillmart.com/");
    EXPECT_EQ(S(r.site.pProcessingURL), "");
    // An empty block.
    r = ReadBlock("");
    EXPECT_EQ(r.selection, 0);
    EXPECT_EQ(r.images, 0);
}

TEST(HypertextReader, TenThousandPairs) {
    // About 60,000 characters of short pairs, far more than the 1000-byte special buffer can hold.
    std::string link = "<A HREF=\"http://quillmart.com/cgi-bin/shopping.pl?itemID=1";
    for (int i = 0; i < 10000; ++i) link += "&k" + std::to_string(i) + "=v";
    link += "\">x</A>";
    Read r = ReadBlock(link, 1000);
    EXPECT_EQ(S(r.image.pID), "1");
    EXPECT_LT(r.special.size(), 1000u);
    // Pairs enter the buffer in link order until the size rule stops them.
    EXPECT_EQ(r.special.substr(0, 10), "&k0=v&k1=v");
}

TEST(AttributeForms, OlderFormsAreRewritten) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Size|S,M,L", "Size|DESC:|DROPDOWN|||S,M,L"},
        {"Note|TEXTAREA4x30", "Note|DESC:|TEXTAREA|4|30|"},
        {"Note|TEXTAREA4x30rest", "Note|DESC:|TEXTAREA|4|30|rest"},
        {"Note|TEXTAREA6", "Note|DESC:|TEXTAREA|6|0|"},
        {"Note|TEXTAREA", "Note|DESC:|DROPDOWN|||TEXTAREA"},
        {"NoBar", "NoBar"},
        {"Kind|DESC:Pick|DROPDOWN|||a|b", "Kind|DESC:Pick|DROPDOWN|||a|b"},
        {"Kind|DESC:|DROPDOWN|||merchPDA12|tail", "Kind|DESC:|DROPDOWN|||PredefinedList12"},
        {"Kind|DESC:|DROPDOWN|||merchPDA", "Kind|DESC:|DROPDOWN|||PredefinedList"},
        {"|", "|DESC:|DROPDOWN|||"},
    };
    for (const Case& c : cases) EXPECT_EQ(CurrentAttributeForm(c.in), c.out) << c.in;
}

// DecodeUrlEscapes rewrites the string in place. Of the percent escapes it only knows "%20",
// "%22", "%26" and "%27" (and "%2B"). It also reads "0x" or "\x" followed by one or two capital
// hex digits.
TEST(UrlEscapes, DecodedInPlace) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a%20b%22c%26d%27e", "a b\"c&d'e"},
        {"%2F%41", "%2F%41"},
        {"0x22x0x23y0x3D", "\"x#y="},
        {"\\x27", "'"},
        {"0x4g", "\x04g"},
        {"0x4a", "\x04" "a"},  // lower-case digits are not read
        {"%2", "%2"},
        {"%", "%"},
        {"end0x", "end0x"},
        {"end\\x", "end\\x"},
        {"0xylophone", "0xylophone"},
        {"0xFF", "\xFF"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        DecodeUrlEscapes(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// The payment services' decoding: every "%XX" and "+" as their form decoders read them, and
// the old escapes of pages written before.
TEST(UrlEscapes, StandardDecoding) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Tea%20%22XL%22%23%3D%26%27%2B%25%E9", "Tea \"XL\"#=&'+%\xE9"},
        {"seller%40example.com", "seller@example.com"},
        {"a+b%2b%3d", "a b+="},
        {"Tea 0x22XL0x22", "Tea \"XL\""},  // written before
        {"%30x41", "0x41"},                  // a literal "0x41" as the writer escapes it
        {"%zz%4", "%zz%4"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        // The decoder works on the raw characters and returns the new length; resizing drops the
        // leftover tail and keeps the std::string size correct.
        text.resize(DecodeStandardEscapes(text.data()));
        EXPECT_EQ(text, c.out) << c.in;
    }
    // The hosted cart's reader decodes "%2B" and keeps "+" and other "%" escapes.
    std::string hosted = "a+b%2Bc%40";
    DecodeUrlEscapes(hosted);
    EXPECT_EQ(hosted, "a+b+c%40");
}

}  // namespace
}  // namespace qm
