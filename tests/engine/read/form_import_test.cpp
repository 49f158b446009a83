// Importing foreign cart forms and learning their mapping.
#include <gtest/gtest.h>

#include <string>

#include "engine/read/form_import.h"
#include "engine/model/records.h"
#include "support/message_boxes.h"
#include "support/packed.h"

namespace qm {
namespace {

using test::Value;

// Maps a null pointer to "(null)", so char* fields can be compared as strings and a null field
// stays distinct from an empty one.
std::string S(const char* text) { return text ? text : "(null)"; }

// Gathers the outputs of one import. Selection and images start at 99, so each expected value
// proves ConvertFormData wrote them.
struct Imported {
    Image image;
    WebSite site;
    int selection = 99, images = 99;
    std::string special;
};

// Starts each import from an empty web site with the conversion values cleared.
// Imports().conversion is shared state that tests read after the call, so a stale caption or
// submit text from an earlier import would otherwise remain. The special buffer holds 4096 bytes
// unless a size is given.
Imported Import(const std::string& form, std::string_view mapping, size_t specialSize = 4096) {
    Imported r;
    r.site = EmptyWebSite();
    ClearConversionValues();
    r.image = ConvertFormData(form, r.selection, r.images, r.site, {&r.special, specialSize}, mapping);
    return r;
}

// This form exercises several import rules. Repeated spaces in item_name collapse to one, "$9.95"
// loses its dollar sign, and currency_code has no image field and goes to the special buffer. The
// text around the image input becomes pre- and post-submit text.
const std::string kPayPalForm =
    "<form action=\"https://www.paypal.com/cgi-bin/webscr\" method=\"post\">\r\n"
    "  <input type=\"hidden\" name=\"cmd\" value=\"_xclick\">\r\n"
    "  <input type=\"hidden\" name=\"business\" value=\"sales@shop.example\">\r\n"
    "  <input type=\"hidden\" name=\"item_name\" value=\"Blue   mug\">\r\n"
    "  <input type=\"hidden\" name=\"item_number\" value=\"MUG-1\">\r\n"
    "  <input type=\"hidden\" name=\"amount\" value=\"$9.95\">\r\n"
    "  <input type=\"hidden\" name=\"shipping\" value=\"1.00\">\r\n"
    "  <input type=\"hidden\" name=\"shipping2\" value=\"0.50\">\r\n"
    "  <input type=\"hidden\" name=\"currency_code\" value=\"EUR\">\r\n"
    "  Buy now: <input type=\"image\" src=\"buy.gif\" width=\"68\" height=\"23\" border=\"0\" name=\"submit\">\r\n"
    "  after\r\n"
    "</form>";

TEST(FormImport, PayPalForm) {
    test::ScriptedMessageBoxes boxes;
    // The mapping maps shipping2 after shipping, so the later field's value replaces the earlier
    // one.
    Imported r = Import(kPayPalForm, kPayPalTagMapping);
    EXPECT_EQ(S(r.image.pID), "MUG-1");
    EXPECT_EQ(S(r.image.pDescription), "Blue mug");
    EXPECT_EQ(S(r.image.pPrice), "9.95");
    EXPECT_EQ(S(r.image.pShippingAmount), "0.50");  // shipping2 comes later in the mapping
    EXPECT_EQ(S(r.site.pNonQuillmartCartID), "sales@shop.example");
    EXPECT_EQ(S(r.image.pImageFilename), "buy.gif");
    EXPECT_EQ(S(r.image.pImageWidth), "68");
    EXPECT_EQ(S(r.image.pImageHeight), "23");
    EXPECT_EQ(S(r.image.pAddToOrderMethod), "AddAndCheckout");
    EXPECT_EQ(Value(r.image.nType), IMAGE_ADD_ITEM);
    EXPECT_EQ(r.special, "&itemCurrency=EUR");
    EXPECT_EQ(r.selection, 0);
    EXPECT_EQ(r.images, 1);
    // The conversion values keep the image file name and the exact text on each side of the image
    // input, carriage returns included.
    const ConversionValues& values = Imports().conversion;
    EXPECT_EQ(values.imageFilename, "buy.gif");
    EXPECT_EQ(values.preSubmitText.substr(values.preSubmitText.size() - 11), "  Buy now: ");
    EXPECT_EQ(values.postSubmitText, "\r\n  after\r\n");
    EXPECT_TRUE(boxes.Boxes().empty());
    // The currency pair is dropped when it does not fit the buffer.
    EXPECT_EQ(Import(kPayPalForm, kPayPalTagMapping, 17).special, "");
    EXPECT_EQ(Import(kPayPalForm, kPayPalTagMapping, 18).special, "&itemCurrency=EUR");
}

TEST(FormImport, ValueRulesAndCheckout) {
    // Taxable answers spelled YES or no become "1" or "0", while other values such as "1" or "Y"
    // pass unchanged. A quantity field typed TEXT gives "Edit", one without a type gives "Fixed",
    // and a form with no quantity field leaves the method empty.
    struct Case {
        const char* input;
        const char* taxable;
        const char* quantityMethod;
    } cases[] = {
        {"<INPUT NAME=taxable VALUE=YES><INPUT NAME=qty VALUE=2 TYPE=TEXT>", "1", "Edit"},
        {"<INPUT NAME=taxable VALUE=no><INPUT NAME=qty VALUE=2>", "0", "Fixed"},
        {"<INPUT NAME=taxable VALUE=1>", "1", ""},
        {"<INPUT NAME=taxable VALUE=Y>", "Y", ""},
    };
    for (const Case& c : cases) {
        Imported r = Import(std::string("<FORM>") + c.input + "</FORM>", "itemTaxable=taxable&itemQty=qty");
        EXPECT_EQ(S(r.image.pTaxable), c.taxable) << c.input;
        EXPECT_EQ(S(r.image.pQuantityMethod), c.quantityMethod) << c.input;
    }
    // A "display" field with a captioned submit makes a review-order button rather than an
    // add-item button. The caption is kept, and no image is counted.
    Imported r = Import("<FORM><INPUT NAME=\"display\" VALUE=\"1\"><INPUT TYPE=SUBMIT VALUE=\"View cart\"></FORM>",
                        kPayPalTagMapping);
    EXPECT_EQ(Value(r.image.nType), IMAGE_REVIEW_ORDER);
    EXPECT_EQ(S(r.image.pAddToOrderMethod), "ReviewCheckout");
    EXPECT_EQ(Imports().conversion.submitCaption, "View cart");
    EXPECT_EQ(r.images, 0);
    r = Import("<FORM><INPUT NAME=Action VALUE=ReviewOrder></FORM>", kOwnFormMapping);
    EXPECT_EQ(Value(r.image.nType), IMAGE_REVIEW_ORDER);
}

// The library's own form is read with its own mapping. The quoted identifier is decoded, a TEXT
// itemQty gives "Edit", and the processing address is the action up to its cgi-bin path.
TEST(FormImport, OwnFormsMapToThemselves) {
    Imported r = Import(
        "<FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/shopping.pl\">\r\n"
        "<INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"A &quot;1&quot;\">\r\n"
        "<INPUT TYPE=HIDDEN NAME=\"itemDescription\"     VALUE=\"Pen\">\r\n"
        "<INPUT TYPE=TEXT NAME=\"itemQty\"               VALUE=\"1\" SIZE=3>\r\n"
        "<INPUT TYPE=HIDDEN NAME=\"itemAttributeList1\"  VALUE=\"Size|DESC:|DROPDOWN|||S|M\">\r\n"
        "</FORM>",
        kOwnFormMapping);
    EXPECT_EQ(S(r.image.pID), "A \"1\"");
    EXPECT_EQ(S(r.image.pDescription), "Pen");
    EXPECT_EQ(S(r.image.pQuantityMethod), "Edit");
    // The other hidden inputs read as the pairs of the library's own link.
    EXPECT_EQ(S(r.image.pAttribute[0]), "Size|DESC:|DROPDOWN|||S|M");
    EXPECT_EQ(S(r.site.pProcessingURL), "http://www.quillmart.com/");
}

// Fields the mapping leaves unmapped become attributes in form order. A SELECT becomes a DROPDOWN
// of its option VALUEs, or of its texts, trimmed and with inner spaces collapsed. A TEXTAREA keeps
// its ROWS and COLS, and its text has line breaks and spaces collapsed to one space. A TEXT input
// becomes a 1-by-30 TEXTAREA, and a RADIO keeps its value. A CHECKBOX yields no attribute. The
// IMAGE input without a source and the SUBMIT without a value each raise one box, and the second
// FORM tag without its own closing tag raises the warning.
TEST(FormImport, UnmappedVisibleFieldsBecomeAttributes) {
    test::ScriptedMessageBoxes boxes;
    Imported r = Import(
        "<FORM NAME=f TARGET=t><SELECT NAME=Size><OPTION VALUE=S>Small<OPTION VALUE=M>Medium</SELECT>"
        "<SELECT name=Colour><option>Red</option><option> Dark  blue </option></select>"
        "<TEXTAREA NAME=Note ROWS=4 COLS=20>Say\r\n   hello</TEXTAREA>"
        "<TEXTAREA NAME=Bare></TEXTAREA>"
        "<INPUT TYPE=TEXT NAME=Engraving VALUE=\"\">"
        "<INPUT TYPE=RADIO NAME=Gift VALUE=Yes>"
        "<INPUT TYPE=CHECKBOX NAME=Hidden VALUE=1>"
        "<INPUT TYPE=IMAGE NAME=go>"
        "<INPUT TYPE=SUBMIT>"
        "<FORM></FORM>",
        "itemID=sku");
    EXPECT_EQ(S(r.image.pAttribute[0]), "Size|DESC:|DROPDOWN|||S|M|||");
    EXPECT_EQ(S(r.image.pAttribute[1]), "Colour|DESC:|DROPDOWN|||Red|Dark blue|||");
    EXPECT_EQ(S(r.image.pAttribute[2]), "Note|DESC:|TEXTAREA|4|20|Say hello");
    EXPECT_EQ(S(r.image.pAttribute[3]), "Bare|DESC:|TEXTAREA|||");
    EXPECT_EQ(S(r.image.pAttribute[4]), "Engraving|DESC:|TEXTAREA|1|30|");
    EXPECT_EQ(S(r.image.pAttribute[5]), "Gift|DESC:|RADIO|||Yes||");
    EXPECT_EQ(S(r.image.pAttribute[6]), "");  // a check box counts as hidden
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "No image or value for submit.", "No image or value for submit.",
                                 "WARNING:  You have a FORM tag without and ending /FORM tag."}));
    EXPECT_EQ(boxes.Boxes()[0].style, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION));
}

// Fifty TEXT fields are offered, but only the first kAttributeSlots take slots, in order.
TEST(FormImport, FiftyUnmappedFieldsFillTenSlots) {
    std::string form = "<FORM>";
    for (int i = 0; i < 50; ++i) form += "<INPUT TYPE=TEXT NAME=f" + std::to_string(i) + " VALUE=v>";
    form += "</FORM>";
    Imported r = Import(form, "itemID=sku");
    for (size_t i = 0; i < kAttributeSlots; ++i) {
        const char* attribute = r.image.pAttribute[i];
        EXPECT_EQ(S(attribute), "f" + std::to_string(i) + "|DESC:|TEXTAREA|1|30|v");
    }
    // Long texts stop at the 1024-byte area.
    form = "<FORM>";
    // Each 400-character textarea makes an attribute of about 420 bytes, "t0|DESC:|TEXTAREA|||"
    // plus its text. Two fit in the 1024-byte area, while a third would pass it, so slot 2 stays
    // empty.
    for (int i = 0; i < 3; ++i) form += "<TEXTAREA NAME=t" + std::to_string(i) + ">" + std::string(400, 'x') + "</TEXTAREA>";
    r = Import(form, "itemID=sku");
    EXPECT_NE(S(r.image.pAttribute[1]), "");
    EXPECT_EQ(S(r.image.pAttribute[2]), "");
}

// PayPal option fields take their titles from the "onN" fields (they used to show "os0"); a
// hidden pair becomes a one-option list instead of vanishing.
TEST(FormImport, PayPalOptionTitles) {
    // The hidden "on0" gives the title of the os0 select. A hidden on1/os1 pair becomes a
    // one-option dropdown. The text field os2 has no on2, so it keeps its own name.
    test::ScriptedMessageBoxes boxes;
    Imported r = Import(
        "<form action=\"https://www.paypal.com/cgi-bin/webscr\" method=\"post\">"
        "<input type=\"hidden\" name=\"item_number\" value=\"T1\">"
        "<input type=hidden name=\"on0\" value=\"Color\"><select name=\"os0\"><option>Red<option>Blue</select>"
        "<input type=\"hidden\" name=\"on1\" value=\"Size\"><input type=\"hidden\" name=\"os1\" value=\"XL\">"
        "<input type=\"text\" name=\"os2\" value=\"\"></form>",
        kPayPalTagMapping);
    EXPECT_EQ(S(r.image.pAttribute[0]), "Color|DESC:|DROPDOWN|||Red|Blue|||");
    EXPECT_EQ(S(r.image.pAttribute[1]), "Size|DESC:|DROPDOWN|||XL|||");
    EXPECT_EQ(S(r.image.pAttribute[2]), "os2|DESC:|TEXTAREA|1|30|");  // no title field
    // Without a mapping given, the form's cart chooses it as reading does: a PayPal form (by
    // its domain or, posting to "#", by its fields) gets its titles from "onN" (the import used
    // to take the library's own mapping and show "os0").
    struct Choice {
        const char* form;
        std::string_view given, expected;
        int32_t cart;
    } choices[] = {
        {"<form action=\"https://www.paypal.com/cgi-bin/webscr\">", "", kPayPalTagMapping, PAYPAL_CART},
        {"<form action=\"#\"><input name=cmd value=\"_xclick\"><input name=business value=b>", "",
         kPayPalTagMapping, PAYPAL_CART},
        {"<form action=\"https://www.2checkout.com/checkout/purchase\">", "", kTwoCheckoutTagMapping, TWOCHECKOUT_CART},
        {"<form action=\"https://secure.nochex.com/\">", "", kNochexTagMapping, NOCHEX_CART},
        {"<form action=\"http://www.quillmart.com/cgi-bin/shopping.pl\">", "", kOwnFormMapping, HOSTED_CART},
        {"<form action=\"cart.php\">", "", "fallback", UNDEFINED_CART},
        {"<form action=\"https://www.paypal.com/cgi-bin/webscr\">", "JAC", "JAC", JAC_CART},
    };
    for (const Choice& c : choices) {
        std::string_view chosen = ChooseFormMapping(c.form, c.given, "fallback");
        EXPECT_EQ(chosen, c.expected) << c.form;
        EXPECT_EQ(MappingCart(chosen, c.form), c.cart) << c.form;
    }
    const std::string hashForm =
        "<form action=\"#\"><input type=hidden name=cmd value=_cart><input type=hidden name=business value=b>"
        "<input type=hidden name=item_number value=T2><input type=hidden name=on0 value=Color>"
        "<select name=os0><option>Red</select></form>";
    // This form posts to "#", so only its cmd and business fields make ChooseFormMapping pick the
    // PayPal mapping. The own-form fallback passed here goes unused.
    r = Import(hashForm, ChooseFormMapping(hashForm, "", kOwnFormMapping));
    EXPECT_EQ(S(r.image.pAttribute[0]), "Color|DESC:|DROPDOWN|||Red|||");
    // Another mapping keeps the field names.
    r = Import("<form><input name=\"on0\" value=\"Color\"><select name=\"os0\"><option>Red</select></form>",
               kJacTagMapping);
    EXPECT_EQ(S(r.image.pAttribute[0]), "os0|DESC:|DROPDOWN|||Red|||");
}

// Character references in values decode into the page's set (only "&quot;" used to be read).
TEST(FormImport, CharacterReferences) {
    // Named, decimal and hexadecimal references decode, and an unknown "&bogus;" stays as written.
    // With no UTF-8 bytes in the form, é becomes one byte, as does the last reference.
    test::ScriptedMessageBoxes boxes;
    const std::string fields =
        "<input type=hidden name=\"item_number\" value=\"F&amp;C\">"
        "<input type=hidden name=\"item_name\" value=\"Fish &amp; Chips &#39;n&#x27; Caf&eacute; &#233; &lt;b&gt; &bogus; &#8364;\">"
        "<select name=\"Sauce\"><option>Salt &amp; vinegar</select>";
    Imported r = Import("<form action=\"https://www.paypal.com/cgi-bin/webscr\">" + fields + "</form>",
                        kPayPalTagMapping);
    EXPECT_EQ(S(r.image.pID), "F&C");
    EXPECT_EQ(S(r.image.pDescription), "Fish & Chips 'n' Caf\xE9 \xE9 <b> &bogus; \x80");
    EXPECT_EQ(S(r.image.pAttribute[0]), "Sauce|DESC:|DROPDOWN|||Salt & vinegar|||");
    // A UTF-8 page gets UTF-8 characters.
    r = Import("<form action=\"https://www.paypal.com/cgi-bin/webscr\"><!-- caf\xC3\xA9 -->" + fields + "</form>",
               kPayPalTagMapping);
    EXPECT_EQ(S(r.image.pDescription), "Fish & Chips 'n' Caf\xC3\xA9 \xC3\xA9 <b> &bogus; \xE2\x82\xAC");
}

// Commented-out options and fields are no part of the form (a commented-out option used to be
// offered to shoppers).
TEST(FormImport, CommentsAreSteppedOver) {
    // The item number and amount inside the comment are ignored, so the identifier stays J1 and
    // the price empty. The commented-out option is dropped from the dropdown.
    test::ScriptedMessageBoxes boxes;
    Imported r = Import(
        "<form action=\"https://www.paypal.com/cgi-bin/webscr\"><input type=hidden name=item_number value=J1>"
        "<!-- <input type=hidden name=item_number value=OLD> <input type=hidden name=amount value=9> -->"
        "<input type=hidden name=on0 value=Fit><select name=os0><option>Straight<!--<option>Flared</option>--><option>Slim</select></form>",
        kPayPalTagMapping);
    EXPECT_EQ(S(r.image.pID), "J1");
    EXPECT_EQ(S(r.image.pPrice), "");
    EXPECT_EQ(S(r.image.pAttribute[0]), "Fit|DESC:|DROPDOWN|||Straight|Slim|||");
}

TEST(FormImport, LearningAMapping) {
    test::ScriptedMessageBoxes boxes;
    const std::string form =
        "<FORM ACTION=\"http://other.example/cart\"><INPUT TYPE=HIDDEN NAME=SKU VALUE=\"X-9\">"
        "<INPUT TYPE=HIDDEN NAME=Title VALUE=\"Kettle\"><INPUT NAME=Cost VALUE=\"12\">"
        "<INPUT TYPE=SUBMIT NAME=Buy VALUE=\"X-9\"></FORM>";
    // LearnCustomTags matches each sample value, given as "|"-separated pairs, against field
    // VALUEs, giving SKU for X-9, Title for Kettle and Cost for 12. The submit "Buy" also holds
    // X-9, but SKU is the one named. The learned mapping lists a fixed set of keys in a fixed
    // order; keys with no matching field, itemQty=7 included, stay empty.
    auto learned = LearnCustomTags(form, "itemID=X-9|itemDescription=Kettle|itemPrice=12|itemQty=7");
    ASSERT_TRUE(learned);
    EXPECT_EQ(*learned,
              "itemID=SKU&itemDescription=Title&itemTaxable=&itemPrice=Cost&itemShippingAmount="
              "&itemShippingMeasure=&itemMaxQtyDigits=&itemQty=&ProductFilename=&itemCurrency=");
    // The learned mapping imports the same form.
    Imported r = Import(form, *learned);
    EXPECT_EQ(S(r.image.pID), "X-9");
    EXPECT_EQ(S(r.image.pPrice), "12");

    // Learning fails without an itemID sample or with an empty form, and neither case shows a box.
    // Only an empty sample list shows "No item values".
    EXPECT_FALSE(LearnCustomTags(form, "itemDescription=Kettle"));  // no item identifier
    EXPECT_FALSE(LearnCustomTags("", "itemID=X-9"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(LearnCustomTags(form, ""));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No item values"});
    // A second form is learned when the first names no item.
    learned = LearnCustomTags("<FORM><INPUT NAME=a VALUE=1></FORM><FORM><INPUT NAME=b VALUE=2></FORM>",
                              "itemID=2");
    ASSERT_TRUE(learned);
    EXPECT_EQ(learned->substr(0, 9), "itemID=b&");
}

}  // namespace
}  // namespace qm
