// The link button: exact links for each buy method, encoding, the old link, the URL warning.
#include <gtest/gtest.h>

#include <string>

#include "engine/write/button_common.h"
#include "engine/button_fixture.h"
#include "engine/write/hypertext_button.h"

namespace qm::test {
namespace {

using LinkButton = ButtonTest;

// Every expected link begins with this address, with SiteDirectory and MerchantID from the fixture
// site.
const std::string kBase =
    "http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop1&MerchantID=M100";
// The picture written when the html argument is empty: its ALT holds the item ID, and it closes
// the anchor.
const std::string kPicture = "<IMG SRC='ball.gif' WIDTH=40 HEIGHT=30 BORDER=0 ALT='RB-1'></A>";

// Passes the same add-button flag as the form helper, false only for "Checkout", with no return
// address.
std::string Link(Image& image, const char* action = "BuyQuillmart", std::string_view html = "",
                 bool linkOrPicture = false, bool formFlag = false) {
    return OutputHypertextButtonCode(action, image, html, "shop.html", ButtonTest::Site(),
                                     std::string_view(action) != "Checkout", linkOrPicture, nullptr, formFlag);
}

// The space in the ID is encoded as %20 both in itemID and in the ALT text. An empty review target
// adds nothing to the link.
TEST_F(LinkButton, StayPutLinkEncodesTheIdentifier) {
    Image image = Item("RB 1");
    image.pReviewCheckoutTarget = "";
    EXPECT_EQ(Link(image),
              "<A HREF=\"" + kBase + "&BuyMethod=StayPut&itemID=RB%201&itemDescription=Red%20ball"
              "&itemTaxable=1&itemPrice=5.00&itemQty=1&Generator=QuillmartEditor&ProductFilename=shop.html\">\r\n"
              "<IMG SRC='ball.gif' WIDTH=40 HEIGHT=30 BORDER=0 ALT='RB%201'></A>");
}

// StayPut with an Edit quantity switches to AddPopUp, and ReviewCheckout on AddToOrder gives
// AddAndCheckout. Checkout is followed directly by Generator, with no item parameters between.
TEST_F(LinkButton, BuyMethodParameter) {
    struct Case { const char* method; const char* quantity; const char* action; const char* expected; };
    const Case cases[] = {
        {"StayPut", "Edit", "BuyQuillmart", "&BuyMethod=AddPopUp&"},  // an edited quantity needs the pop-up
        {"ReviewCheckout", "", "AddToOrder", "&BuyMethod=AddAndCheckout&"},
        {"StayPut", "", "Checkout", "&BuyMethod=Checkout&Generator"},
    };
    for (const Case& c : cases) {
        Image image = Item();
        image.pAddToOrderMethod = c.method;
        image.pQuantityMethod = c.quantity;
        EXPECT_NE(Link(image, c.action).find(c.expected), std::string::npos) << c.method << " " << c.action;
    }
}

// The pop-up method wraps the address in a javascript:window.open call for a 550 by 500 window. It
// adds popupWidth and popupHeight to the query and then calls QuillmartBuy.
TEST_F(LinkButton, ScriptPopUpLink) {
    Image image = Item();
    image.pAddToOrderMethod = "AddPopUp";
    image.pDescription = "Kid's ball";
    // The apostrophe is written as \x27 because the address sits inside single quotes in the
    // script.
    EXPECT_EQ(Link(image),
              "<A HREF=\"javascript:window.open('" + kBase +
              "&BuyMethod=AddPopUp&itemID=RB-1&itemDescription=Kid\\x27s%20ball&itemTaxable=1&itemPrice=5.00"
              "&itemQty=1&popupWidth=550&popupHeight=500&Generator=QuillmartEditor&ProductFilename=shop.html"
              "','popup',\r\n'WIDTH=550,HEIGHT=500,status=yes,toolbar=no,directories=no,menubar=no,"
              "location=no,scrollbars=yes,resizable=yes,TARGET=addpopup'),\r\nQuillmartBuy();\">\r\n" + kPicture);
    // Not an add button: the plain link opens the cart in the pop-up window.
    EXPECT_EQ(Link(image, "Checkout"), "<A HREF=\"" + kBase + "&BuyMethod=Checkout&Generator=QuillmartEditor"
              "&ProductFilename=shop.html\" TARGET=\"addpopup\">\r\n" + kPicture);
}

TEST_F(LinkButton, EncodingOutsideScripts) {
    // Outside scripts a space is %20, an apostrophe %27 and an ampersand %26, while the double
    // quote, # and = come out as 0x22, 0x23 and 0x3D.
    EXPECT_EQ(EncodeValue("a b\"c#d'e&f=g", false), "a%20b0x22c0x23d%27e%26f0x3Dg");
    // In a script, & becomes %26 and its % then becomes %25, giving %2526, which one decoding
    // turns back into %26.
    EXPECT_EQ(EncodeValue("' &", true), "\\x27%20%2526");  // the javascript: link is decoded once
    Image image = Item();
    image.pDescription = "Kid's";
    // The leading "junk" does not appear between ProductFilename and Note. The CR LF is removed
    // from Note's value, a name without = gets an empty value, and the space in x's value is
    // encoded.
    image.pSpecialCommands = "junk&Note=two\r\nlines&Empty&x=a b";
    std::string out = Link(image);
    EXPECT_NE(out.find("&itemDescription=Kid%27s&"), std::string::npos);
    EXPECT_NE(out.find("&ProductFilename=shop.html&Note=twolines&Empty=&x=a%20b\""), std::string::npos);
}

TEST_F(LinkButton, AttributesAskForTheSecondStep) {
    Image image = Item();
    image.pAddToOrderMethod = "ReviewCheckout";
    image.pAttribute[0] = "Color|DESC:Shade|DROPDOWN|||PredefinedList3";
    image.pAttribute[1] = nullptr;
    image.bNoRepeat = 1;
    std::string out = Link(image);
    // The PredefinedList3 option is written as merchPDA3, and NoRepeat follows the attribute
    // lists.
    EXPECT_NE(out.find("&itemAttributeList1=Color|DESC:Shade|DROPDOWN|||merchPDA3&itemExtend1=NoRepeat&Generator"),
              std::string::npos);
    // A link with attributes ends with NeedStep2Input=True.
    EXPECT_NE(out.find("&NeedStep2Input=True\">\r\n"), std::string::npos);
    EXPECT_TRUE(boxes.Boxes().empty());  // the predefined list counts as the missing option bar

    // With PredefinedList0 the option check raises one box.
    image.pAttribute[0] = "Color|DESC:Shade|DROPDOWN|||PredefinedList0";
    Link(image);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// A pop-up input naming an attribute value also ends the link with NeedStep2Input=True, here with
// no attribute set. PopUpInput comes right after ProductFilename.
TEST_F(LinkButton, PopUpInputOfAnAttributeButton) {
    Image image = Item();
    image.pAddToOrderMethod = "ReviewCheckout";
    image.pPopUpInput = "itemAttribute1Value";
    std::string out = Link(image);
    EXPECT_NE(out.find("&ProductFilename=shop.html&PopUpInput=itemAttribute1Value&NeedStep2Input=True\">\r\n"),
              std::string::npos);
}

// A Tally review target adds ReviewCheckoutTarget and StayPut parameters and a TARGET attribute on
// the anchor.
TEST_F(LinkButton, TallyTarget) {
    Image image = Item();
    image.pReviewCheckoutTarget = "Tally";
    EXPECT_NE(Link(image).find("&ReviewCheckoutTarget=Tally&StayPut=Tally\" TARGET=\"Tally\">"), std::string::npos);
    // A StayPut=Tally already in the special commands is not written twice.
    image.pSpecialCommands = "&StayPut=Tally";
    std::string out = Link(image);
    EXPECT_EQ(out.find("StayPut=Tally&StayPut=Tally"), std::string::npos);
    EXPECT_NE(out.find("&ReviewCheckoutTarget=Tally&StayPut=Tally\""), std::string::npos);
    image.pAddToOrderMethod = "ReviewCheckout";  // only a stay-put button is marked
    image.pSpecialCommands = "";
    EXPECT_EQ(Link(image).find("&StayPut=Tally"), std::string::npos);
}

// Rewriting an old link replaces its HREF and drops its TARGET. It keeps other attributes such as
// class and leaves the surrounding text and picture as they were.
TEST_F(LinkButton, OldLinkKeepsItsOtherAttributes) {
    Image image = Item();
    std::string out = Link(image, "BuyQuillmart",
                           "<P><A HREF=\"old.pl?x=1\" TARGET=\"_blank\" class='buy'><IMG SRC=\"ball.gif\"></A></P>", true);
    EXPECT_EQ(out, "<P><A HREF=\"" + kBase + "&BuyMethod=StayPut&itemID=RB-1&itemDescription=Red%20ball"
                   "&itemTaxable=1&itemPrice=5.00&itemQty=1&Generator=QuillmartEditor&ProductFilename=shop.html\""
                   " class='buy'>\r\n<IMG SRC=\"ball.gif\"></A></P>");
    // A bare picture gets its "</A>" right after the tag; end data starting with CR LF keeps it.
    out = Link(image, "BuyQuillmart", "\r\n<img src=x.gif> text", true);
    // The lower-case tag is accepted as the picture.
    EXPECT_TRUE(out.ends_with("shop.html\">\r\n<img src=x.gif></A> text")) << out;
}

// With the form flag set, the FORM, INPUT, SELECT and TEXTAREA elements are removed together with
// the option and textarea text. Only the bold label remains before the new anchor and its default
// picture.
TEST_F(LinkButton, ConvertedFormLosesItsFormElements) {
    Image image = Item();
    std::string out = Link(image, "BuyQuillmart",
                           "<FORM action=x><b>Ball</b><INPUT type=hidden name=a value=1><SELECT><option>1</SELECT>"
                           "<TEXTAREA>t</TEXTAREA></FORM>", false, true);
    EXPECT_EQ(out.substr(0, 19), "<b>Ball</b><A HREF=");
    EXPECT_TRUE(out.ends_with("shop.html\">" + kPicture)) << out;
}

TEST_F(LinkButton, UrlLengthWarningRaisesItsThreshold) {
    // A description that makes a pop-up add link `length` characters long at the check.
    auto LinkOfLength = [&](size_t length) {
        Image image = Item();
        image.pAddToOrderMethod = "AddPopUp";
        image.pDescription = "x";
        // Threshold 1 makes any link warn, so the box reports the length of a link whose
        // description is one x. The lambda returns length - measured + 1 x's, which gives a link
        // of exactly `length`: measured 300 and length 760 give 461 x's, and 300 - 1 + 461 = 760.
        Buttons().urlWarningThreshold = 1;
        boxes.Clear();
        Link(image);
        // The threshold is restored so the measuring run does not shift the real checks below.
        Buttons().urlWarningThreshold = ButtonState::kFirstUrlWarning;
        std::string text = boxes.Texts().at(0);
        // 10 is the length of "button is ", so the number right after it is parsed.
        size_t measured = std::stoul(text.substr(text.find("button is ") + 10));
        return std::string(length - measured + 1, 'x');
    };
    std::string d760 = LinkOfLength(760), d800 = LinkOfLength(800), d860 = LinkOfLength(860);
    std::string d1024 = LinkOfLength(1024), d1100 = LinkOfLength(1100);
    Image image = Item();
    image.pAddToOrderMethod = "AddPopUp";
    auto run = [&](const std::string& description) {
        boxes.Clear();
        image.pDescription = description.c_str();
        Link(image);
        return boxes.Boxes();
    };
    const std::string lead = "Some web browsers can accommodate a maximum of 1024 characters in the web address. ";
    // The first warning at 760 characters raises the threshold to 760 + 100 = 860, so 800 stays
    // quiet and 860 warns again.
    auto first = run(d760);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text, lead + "The data for this button is 760 characters long.");
    EXPECT_EQ(first[0].style, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_TRUE(run(d800).empty());  // the threshold is now 860
    EXPECT_EQ(run(d860).size(), 1u);
    // A link of exactly 1024 characters gets an information box saying it is at the limit.
    auto limit = run(d1024);
    ASSERT_EQ(limit.size(), 1u);
    EXPECT_EQ(limit[0].text, lead + "The data for this button is at that limit.");
    EXPECT_EQ(limit[0].style, static_cast<uint32_t>(MB_OK | MB_ICONINFORMATION));
    Buttons().urlWarningThreshold = 750;
    // 1100 is 1100 - 1024 = 76 over the limit, and the threshold moves to 1100 + 100 = 1200.
    EXPECT_EQ(run(d1100).at(0).text, lead + "The data for this button is 76 characters over that limit.");
    EXPECT_EQ(Buttons().urlWarningThreshold, 1200);
    Buttons().urlWarningThreshold = 750;
    // CheckUrlLength alone moves the threshold too; 5000 + 100 is capped at 2048.
    CheckUrlLength(5000);
    EXPECT_EQ(Buttons().urlWarningThreshold, 2048);  // never above 2048
}

}  // namespace
}  // namespace qm::test
