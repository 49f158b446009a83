// The form button: exact text for each buy method, the checks and their warnings, refusals.
#include <gtest/gtest.h>

#include "engine/write/button_common.h"
#include "engine/write/form_button.h"
#include "engine/write/page_block.h"
#include "engine/button_fixture.h"

namespace qm::test {
namespace {

using FormButton = ButtonTest;

// Wraps OutputFormButtonCode with the product file name "shop.html". The flag after the site is
// false only for the "Checkout" action, so every other action is written as an add button.
// returnTo stays null unless a case passes one.
std::string Form(Image& image, const WebSite& site, const char* action = "BuyQuillmart",
                 std::string_view html = "<IMG SRC=\"ball.gif\">", const char* returnTo = nullptr) {
    return OutputFormButtonCode(action, image, html, "shop.html", site, std::string_view(action) != "Checkout",
                                true, returnTo);
}

TEST_F(FormButton, StayPutButtonLineByLine) {
    Image image = Item();
    image.pDescription = "12\" ruler";  // a double quote must not cut the value
    // The text before the picture tag comes back as a prefix of the result. The expected string
    // ends at the closing FORM line, so the trailing " after" is not part of what this call
    // returns.
    std::string out = Form(image, Site(), "BuyQuillmart", "<P align=center><IMG SRC=\"ball.gif\"> after");
    EXPECT_EQ(out,
              "<P align=center>" +
              I + "<FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/shopping.pl\"\r\n" +
              I + "   ENCTYPE=\"x-www-form-encoded\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"SiteDirectory\"       VALUE=\"shop1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"MerchantID\"          VALUE=\"M100\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"Password\"            VALUE=\"BlankEntry\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"BuyMethod\"           VALUE=\"StayPut\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"RB-1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemDescription\"     VALUE=\"12&quot; ruler\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemTaxable\"         VALUE=\"1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemPrice\"           VALUE=\"5.00\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemQty\"             VALUE=\"1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"Generator\"           VALUE=\"QuillmartEditor\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"ProductFilename\"     VALUE=\"shop.html\">\r\n" +
              I + "<INPUT TYPE=IMAGE SRC=\"ball.gif\" WIDTH=40 HEIGHT=30  BORDER=0>\r\n" +
              I + "</FORM>\r\n");
    // A well-formed stay-put button raises no message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FormButton, PopUpButtonWithEveryOptionalLine) {
    Image image = Item();
    // A null taxable pointer is written as itemTaxable 0 rather than being left out.
    image.pTaxable = nullptr;
    image.pAddToOrderMethod = "AddPopUp";
    image.pQuantityMethod = "Edit";
    image.pQty = "2";
    image.pShippingAmount = "1.50";
    image.pShippingMeasure = "2";
    // A max-digits value of "0" still gets its own hidden line.
    image.pMaxQtyDigits = "0";
    image.pAttribute[0] = "Size|DESC:Pick one|DROPDOWN|||S|M|L";
    image.pAttribute[1] = "";  // skipped
    // Attribute lines are numbered by slot, not by count: slot 0 becomes itemAttributeList1 and
    // slot 2 becomes itemAttributeList3. The empty slot 1 leaves no itemAttributeList2.
    image.pAttribute[2] = "Note|DESC:Engraving|TEXTAREA|2|30|";
    image.pAttribute[3] = nullptr;
    // bNoRepeat produces the hidden itemExtend1 line with the value NoRepeat.
    image.bNoRepeat = 1;
    image.pPopUpInput = "itemQty";
    image.pReviewCheckoutTarget = "_top";
    // Each name=value pair after an & becomes its own hidden input after the ReviewCheckoutTarget
    // line. The double quote inside itemExtend2's value is written as &quot;.
    image.pSpecialCommands = "&Color=red&itemExtend2=x\"y";
    // The empty html argument leaves no prefix, yet the image input still uses ball.gif. With
    // Site("") the MerchantID line is absent, and the returnTo address becomes the
    // ShoppingReturnTo line.
    std::string out = Form(image, Site(""), "AddToOrder", "", "http://shop/back.html");
    // The pop-up method adds TARGET=popup to the FORM tag and an onMouseUp handler opening a 550
    // by 500 window. The Edit quantity method turns itemQty into a visible TEXT input of size 3
    // holding pQty "2", followed by the hidden itemQtyMethod line. PopUpInput is written last
    // before the picture.
    EXPECT_EQ(out,
              I + "<FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/shopping.pl\"\r\n" +
              I + "   ENCTYPE=\"x-www-form-encoded\" TARGET=popup>\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"SiteDirectory\"       VALUE=\"shop1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"Password\"            VALUE=\"BlankEntry\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"BuyMethod\"           VALUE=\"AddPopUp\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"RB-1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemDescription\"     VALUE=\"Red ball\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemTaxable\"         VALUE=\"0\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemPrice\"           VALUE=\"5.00\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemShippingAmount\"  VALUE=\"1.50\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemShippingMeasure\" VALUE=\"2\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemMaxQtyDigits\"    VALUE=\"0\">\r\n" +
              I + "<INPUT TYPE=TEXT NAME=\"itemQty\"               VALUE=\"2\" SIZE=3>\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemQtyMethod\"       VALUE=\"Edit\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemAttributeList1\"  VALUE=\"Size|DESC:Pick one|DROPDOWN|||S|M|L\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemAttributeList3\"  VALUE=\"Note|DESC:Engraving|TEXTAREA|2|30|\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemExtend1\"         VALUE=\"NoRepeat\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"Generator\"           VALUE=\"QuillmartEditor\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"ProductFilename\"     VALUE=\"shop.html\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"ShoppingReturnTo\"    VALUE=\"http://shop/back.html\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"ReviewCheckoutTarget\" VALUE=\"_top\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"Color\"               VALUE=\"red\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemExtend2\"         VALUE=\"x&quot;y\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"PopUpInput\"          VALUE=\"itemQty\">\r\n" +
              I + "<INPUT TYPE=IMAGE SRC=\"ball.gif\" WIDTH=40 HEIGHT=30 BORDER=0 \r\n" +
              I + "onMouseUp=\"javascript:openWindowSubmit(this.form,'550','500');\">\r\n" +
              I + "</FORM>\r\n");
}

// Traces how the BuyMethod value is picked. ReviewCheckout on a BuyQuillmart button and an empty
// method on an AddToOrder button both give AddAndCheckout. The Checkout action gives Checkout
// whatever the method, and only that case leaves out the item lines.
TEST_F(FormButton, BuyMethodLineByMethodAndAction) {
    struct Case { const char* method; const char* action; const char* line; bool itemLines; };
    const Case cases[] = {
        {"ReviewCheckout", "BuyQuillmart", "VALUE=\"AddAndCheckout\">", true},
        {"", "AddToOrder", "VALUE=\"AddAndCheckout\">", true},
        {"StayPut", "Checkout", "VALUE=\"Checkout\">", false},  // a checkout writes no item lines
    };
    for (const Case& c : cases) {
        Image image = Item();
        image.pAddToOrderMethod = c.method;
        std::string out = Form(image, Site(), c.action);
        // The search includes the padded field name, so a value written under another field cannot
        // satisfy it; the streamed method labels a failing case.
        EXPECT_NE(out.find(I + "<INPUT TYPE=HIDDEN NAME=\"BuyMethod\"           " + c.line + "\r\n"), std::string::npos) << c.method;
        // The presence of "itemID" stands for all item lines.
        EXPECT_EQ(out.find("itemID") != std::string::npos, c.itemLines) << c.action;
    }
}

// The Generator mark is built from the caller's name, plugin version and Windows version.
// QuillmartEditor stands alone, an empty name gives plain FrontPage, and InternetExplorer is
// prefixed with FrontPage. The form spells the FrontPage 2000 case with "_vers" and keeps the
// space in the name, while the link uses "_plugin_Fp" and encodes the space as %20. In both,
// "Windows 98" loses its space, and an empty Windows version drops the "_on_" part.
TEST_F(FormButton, GeneratorMarkByCaller) {
    struct Case { const char* name; const char* version; const char* windows; const char* form; const char* link; };
    const Case cases[] = {
        {"QuillmartEditor", "", "", "QuillmartEditor", "&Generator=QuillmartEditor"},
        {"FrontPage 2000", "4.0", "Windows 98", "FrontPage 2000_vers4.0_on_Windows98",
         "&Generator=FrontPage%202000_plugin_Fp4.0_on_Windows98"},
        {"InternetExplorer", "5.5", "", "FrontPageInternetExplorer_plugin_Fp5.5",
         "&Generator=FrontPageInternetExplorer_plugin_Fp5.5"},
        {"", "", "", "FrontPage", "&Generator=FrontPage"},
    };
    for (const Case& c : cases) {
        // All three caller fields are overwritten on each pass, so no case inherits values from
        // the one before.
        Caller().name = c.name;
        Caller().pluginVersion = c.version;
        Caller().windowsVersion = c.windows;
        EXPECT_EQ(FormGeneratorLine(), I + "<INPUT TYPE=HIDDEN NAME=\"Generator\"           VALUE=\"" + c.form + "\">\r\n");
        // The link starts empty, so the expected value shows exactly what AppendGenerator adds,
        // leading & included.
        std::string link;
        AppendGenerator(link, false);
        EXPECT_EQ(link, c.link);
    }
}

// Attribute problems are reported in message boxes but do not stop the button from being written.
TEST_F(FormButton, AttributeWarningsKeepTheOutput) {
    Image image = Item();
    // The description between DESC: and the type keyword contains a |, which would otherwise read
    // as a field separator.
    image.pAttribute[0] = "Size|DESC:Big|or small|DROPDOWN|||S|M";
    image.pAttribute[1] = "Color|DESC:Pick|RADIO|||red";  // a single option
    image.pAttribute[2] = nullptr;
    std::string out = Form(image, Site());
    EXPECT_NE(out.find("VALUE=\"Size|DESC:Big or small|DROPDOWN|||S|M\">"), std::string::npos);
    EXPECT_NE(out.find("VALUE=\"Color|DESC:Pick|RADIO|||red\">"), std::string::npos);
    // The writer puts the repaired text back into the caller's Image, so pAttribute[0] itself now
    // holds the version with a space.
    const char* mended = image.pAttribute[0];
    EXPECT_STREQ(mended, "Size|DESC:Big or small|DROPDOWN|||S|M");  // mended in the record
    // Messages number attributes from 1, so slot 0 is "Attribute 1"; the texts are compared
    // exactly, spelling included.
    ASSERT_EQ(boxes.Texts(), (std::vector<std::string>{
        "Attribute 1 has a | character in the description and this is not permitted. "
        "The | characters have been replaced by spaces characters.",
        "Attribute 2 does not have multiple options separated by | characters. "
        "This is rquired for RADIO attributes."}));
    // The caption and the MB_OK | MB_ICONEXCLAMATION style mark these as warnings.
    EXPECT_EQ(boxes.Boxes()[0].caption, "Quillmart Utility DLL");
    EXPECT_EQ(boxes.Boxes()[0].style, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION));
}

// A second item in the special commands becomes its own hidden lines, and a comma in its price is
// accepted without a message.
TEST_F(FormButton, SecondItemAndPriceChecks) {
    Image image = Item();
    image.pSpecialCommands = "&item2ID=B7&item2Price=5,00";
    std::string out = Form(image, Site());
    EXPECT_NE(out.find(I + "<INPUT TYPE=HIDDEN NAME=\"item2ID\"             VALUE=\"B7\">\r\n" +
                       I + "<INPUT TYPE=HIDDEN NAME=\"item2Price\"          VALUE=\"5,00\">\r\n"),
              std::string::npos);
    // The only box is the second-item notice, raised because the button is not using the pop-up
    // method.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
        "You have a second item attached to ths button and are not using Pop Up method. "
        "This button will use the Pop Up metod. "}));

    // Clearing the boxes keeps the second run's messages apart from the first.
    boxes.Clear();
    // With the pop-up method the second-item notice no longer appears, leaving only the price
    // checks.
    image.pAddToOrderMethod = "AddPopUp";
    image.pPrice = "5 USD";
    image.pSpecialCommands = "&item2ID=B7&item9Price=$3";
    Form(image, Site());
    // The main price is checked before the special commands, and prices under an item<N>Price name
    // are checked too. The space in "5 USD" and the $ in "$3" are each reported, which is why the
    // first message shows two spaces before the period.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"The price 5 USD has disallowed character  .",
                                                       "The price $3 has disallowed character $."}));
}

// Each refusal returns the html argument unchanged and shows exactly one box. A missing product ID
// on an add item uses the utility caption. IMAGE_PLAIN and IMAGE_UNCLASSIFIED share one message,
// and an out-of-range type such as 7 gets its own.
TEST_F(FormButton, RefusalsReturnTheSelectionUnchanged) {
    struct Case { int type; const char* id; const char* message; const char* caption; };
    const Case cases[] = {
        {IMAGE_ADD_ITEM, nullptr, "No product ID", "Quillmart Utility DLL"},
        {IMAGE_PLAIN, "A", "ERROR: nType is IMAGE_PLAIN.", "Add/Modify Shopping"},
        {IMAGE_UNCLASSIFIED, "A", "ERROR: nType is IMAGE_PLAIN.", "Add/Modify Shopping"},
        {7, "A", "ERROR: wrong IMAGE type.", "Add/Modify Shopping"},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        Image image = Item(c.id);
        // nType is an int8_t, hence the cast from the case's int.
        image.nType = static_cast<int8_t>(c.type);
        EXPECT_EQ(Form(image, Site(), "BuyQuillmart", "<IMG SRC=\"x.gif\">"), "<IMG SRC=\"x.gif\">");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
        EXPECT_EQ(boxes.Boxes()[0].caption, c.caption);
    }
}

// With no image file name and a converted submit caption, the picture input is replaced by a
// BUTTON input. It carries the caption with spaces encoded as %20 and is written right before the
// closing FORM line.
TEST_F(FormButton, ConvertedCaptionBecomesAButton) {
    Image image = Item();
    image.pImageFilename = "";
    Buttons().convertedSubmitCaption = "Add to cart";
    std::string out = Form(image, Site());
    EXPECT_NE(out.find(I + "<INPUT TYPE=BUTTON VALUE=\"Add%20to%20cart\">\r\n" + I + "</FORM>\r\n"), std::string::npos);
}

// OutputOneImage writes the whole page block: an opening QuillmartShopCart tag holding the ID and
// following text, the original tag inside an HTML comment at the given indent, the form lines, and
// the picture as an IMAGE input with the original tag's attributes. The block ends at the closing
// QuillmartShopCart tag without a closing FORM line; AppendClosingText, checked at the end,
// supplies that.
TEST_F(FormButton, PageBlockForAnAddButtonAndACheckout) {
    NameValueList variables;
    // The ProductFilename line is taken from this variables list.
    Set(variables, "ProductFilename", "shop.html");
    Image image = Item();
    image.pOrigTag = "<IMG SRC=\"ball.gif\" WIDTH=40>";
    image.pFollowingText = "Red ball";
    image.pAddToOrderMethod = "StayPut";
    // reported is passed by reference and shared between calls; it starts false here.
    bool reported = false;
    std::string out;
    EXPECT_TRUE(OutputOneImage(out, variables, image, Site(), "  ", reported));
    // For a stay-put button this path posts to addtoorder.pl with AffiliateCode and NoResponse
    // lines. It writes neither BuyMethod nor Password, unlike OutputFormButtonCode.
    EXPECT_EQ(out,
              "<QuillmartShopCart,RB-1,Red ball>\r\n"
              "  <!-- <IMG SRC=\"ball.gif\" WIDTH=40> -->\r\n" +
              I + "<FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/addtoorder.pl\"\r\n" +
              I + "   ENCTYPE=\"x-www-form-encoded\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"SiteDirectory\"       VALUE=\"shop1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"MerchantID\"          VALUE=\"M100\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"AffiliateCode\"       VALUE=\"FrontPage\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"RB-1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemDescription\"     VALUE=\"Red ball\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemTaxable\"         VALUE=\"1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemPrice\"           VALUE=\"5.00\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"itemQty\"             VALUE=\"1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"NoResponse\"          VALUE=\"1\">\r\n" +
              I + "<INPUT TYPE=HIDDEN NAME=\"ProductFilename\"     VALUE=\"shop.html\">\r\n" +
              I + "<INPUT TYPE=IMAGE  SRC=\"ball.gif\" WIDTH=40>\r\n"
              "  </QuillmartShopCart>\r\n  ");

    // Adding an attribute changes the target to dispatch104.pl and adds Password and an
    // AddToOrderMethod of ReviewCheckout, even though the record still says StayPut.
    image.pAttribute[0] = "Size|DESC:x|DROPDOWN|||S|M";
    image.pAttribute[1] = nullptr;
    // OutputOneImage appends to out, so each step clears it first.
    out.clear();
    OutputOneImage(out, variables, image, Site(), "", reported);
    EXPECT_NE(out.find("cgi-bin/dispatch104.pl\""), std::string::npos);
    EXPECT_NE(out.find(I + "<INPUT TYPE=HIDDEN NAME=\"Password\"            VALUE=\"BlankEntry\">\r\n" +
                       I + "<INPUT TYPE=HIDDEN NAME=\"AddToOrderMethod\"    VALUE=\"ReviewCheckout\">\r\n"),
              std::string::npos);
    EXPECT_NE(out.find("\r\n<INPUT TYPE=HIDDEN NAME=\"itemAttributeList1\"  VALUE=\"Size|DESC:x|DROPDOWN|||S|M\">\r\n" +
                       I + "<INPUT TYPE=HIDDEN NAME=\"Action\"              VALUE=\"PatternToScreen#order-attributes-pat.html\">\r\n"),
              std::string::npos);

    // A review-order block has no item lines: its opening tag reads ReviewOrder, it posts to
    // revieworder103.exe, and its Action line follows ProductFilename.
    image.nType = IMAGE_REVIEW_ORDER;
    out.clear();
    OutputOneImage(out, variables, image, Site(nullptr), "", reported);
    // 33 is the length of the opening tag plus its CR LF.
    EXPECT_EQ(out.substr(0, 33), "<QuillmartShopCart,ReviewOrder>\r\n");
    EXPECT_NE(out.find("cgi-bin/revieworder103.exe\""), std::string::npos);
    EXPECT_NE(out.find(I + "<INPUT TYPE=HIDDEN NAME=\"ProductFilename\"     VALUE=\"shop.html\">\r\n" +
                       I + "<INPUT TYPE=HIDDEN NAME=\"Action\"              VALUE=\"ReviewOrder\">\r\n"),
              std::string::npos);
    EXPECT_EQ(out.find("itemID"), std::string::npos);
    std::string closing;
    // The closing text starts with CR LF, puts the indent before each of its three lines, and adds
    // the indent once more at the end.
    AppendClosingText(closing, "  ");
    EXPECT_EQ(closing, "\r\n  <QuillmartInput>\r\n  </FORM>\r\n  </QuillmartInput>\r\n  ");
}

// When a block cannot be written, OutputOneImage returns false and appends the original tag
// unchanged. The reason goes to the collected error messages rather than to a message box.
TEST_F(FormButton, PageBlockWithoutIdOrSiteDirectoryKeepsThePicture) {
    NameValueList variables;
    Image image = Item("");
    image.pOrigTag = "<IMG SRC=\"ball.gif\">";
    image.pButtonFilename = "ball.gif";
    image.pFollowingText = "Red ball";
    bool reported = false;
    std::string out;
    EXPECT_FALSE(OutputOneImage(out, variables, image, Site(), "", reported));
    EXPECT_EQ(out, "<IMG SRC=\"ball.gif\">");
    // The message names the button file and the following text so the picture can be found on the
    // page.
    EXPECT_EQ(GetErrorMessages(), "No product ID for graphics file ball.gif which is followed by \"Red ball\"");

    // Error messages accumulate until cleared, so the second half starts empty.
    ClearErrorMessages();
    image.pID = "RB-1";
    WebSite site = Site();
    site.pSiteDirectory = "";
    out.clear();
    // The same reported flag goes to both calls; both keep the picture, yet the missing site
    // directory is recorded only once.
    EXPECT_FALSE(OutputOneImage(out, variables, image, site, "", reported));
    EXPECT_FALSE(OutputOneImage(out, variables, image, site, "", reported));
    EXPECT_EQ(out, "<IMG SRC=\"ball.gif\"><IMG SRC=\"ball.gif\">");
    EXPECT_EQ(GetErrorMessages(), "Site Directory not specified.");  // once per rewrite
}

}  // namespace
}  // namespace qm::test
