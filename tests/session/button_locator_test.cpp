// Locating the button under the cursor, as a table of pages and cursors.
#include <gtest/gtest.h>

#include "session/button_locator.h"

namespace qm::session {
namespace {

// One table row: the page, the text whose first occurrence marks the cursor (null puts the cursor
// at the end of the page), and the exact span expected.
struct Case {
    const char* name;
    const char* page;
    const char* cursorAt;  // the cursor is at the first occurrence
    const char* button;    // expected, or null for none
};

TEST(ButtonLocator, FindsLinksPicturesAndForms) {
    const Case cases[] = {
        {"link", "x <a href=\"a\">Buy</a> y", "Buy", "<a href=\"a\">Buy</a>"},
        {"link tag under the cursor", "x <A HREF=\"a\">Buy</A> y", "<A HREF", "<A HREF=\"a\">Buy</A>"},
        {"picture alone", "<p><IMG SRC=\"b.gif\"></p>", "SRC", "<IMG SRC=\"b.gif\">"},
        {"picture in a link", "<A HREF=\"c\"><img src=\"b.gif\"></A>", "src", "<A HREF=\"c\"><img src=\"b.gif\"></A>"},
        {"cursor on a B tag in a link: no link", "<A HREF=\"c\"><B>Buy</B></A>", "Buy", nullptr},
        {"B tag inside a form: the form", "<FORM><A HREF=\"c\"><B>Buy</B></A></FORM>", "Buy",
         "<FORM><A HREF=\"c\"><B>Buy</B></A></FORM>"},
        {"link inside a form: the link first", "<form><a href=\"c\">Buy</a><a href=\"d\">X</a></form>", "Buy",
         "<a href=\"c\">Buy</a>"},
        {"cursor at the end", "<A HREF=\"c\">Buy</A>", nullptr, nullptr},
        {"nothing", "plain text", "text", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string_view page = c.page;
        // find gives the offset of the first occurrence, and with no cursor text the cursor equals
        // page.size(), one past the last character.
        size_t cursor = c.cursorAt ? page.find(c.cursorAt) : page.size();
        auto span = LocateButton(page, cursor);
        if (!c.button) {
            EXPECT_FALSE(span.has_value());
            continue;
        }
        ASSERT_TRUE(span.has_value());
        // The span runs from start up to end, so end - start is its length.
        EXPECT_EQ(page.substr(span->start, span->end - span->start), c.button);
    }
    // On a 3-character page, 4 is past the end, while 0 on an empty page is the end itself.
    EXPECT_FALSE(LocateButton("abc", 4).has_value()) << "a cursor past the end";
    EXPECT_FALSE(LocateButton("", 0).has_value());
}

// Two forms contain the domain, and the cursor returned sits inside the second form's opening tag,
// 5 characters after its '<', just past '<FORM'.
TEST(ButtonLocator, PayPalFallbackTakesTheFormOfTheLastOccurrence) {
    bool found = false;
    std::string page = "<form a>paypal.com</form><FORM b>paypal.com</FORM>";
    auto cursor = PayPalFormCursor(page, &found);
    EXPECT_TRUE(found);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(*cursor, page.find("<FORM b") + 5);
    // Upper-case text does not count as a match, and found is set back to false.
    EXPECT_FALSE(PayPalFormCursor("PAYPAL.COM", &found).has_value());
    EXPECT_FALSE(found) << "domain names are compared exactly";
}

}  // namespace
}  // namespace qm::session
