// Normalising the selection: markers, pictures inside links, cart blocks and forms, local paths.
#include <gtest/gtest.h>

#include <string>

#include "common/caller.h"
#include "engine/scan/cleanup.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

constexpr const char* kLinkQuestion =
    "The image you selected is inside a LINK.  You cannot make a button inside a LINK. "
    "Do you want to remove the LINK?";

struct CleanupCase {
    const char* label;
    std::string page;
    std::string expected;
};

// Runs the cleaner on a copy with the fixed file name "page.html" and returns the rewritten text.
// The in-link flag is copied out only when a pointer is given, so table tests can ignore it.
std::string Clean(std::string page, bool* insideLink = nullptr) {
    bool flag = false;
    CleanUpHtmlCode(page, "page.html", flag);
    if (insideLink) *insideLink = flag;
    return page;
}

// Every row here must come back without a single message box. No row may reach the link question,
// because no answer is ever queued.
TEST(CleanUpHtmlCode, NormalisesSelectionAndMovesPicturesOut) {
    const CleanupCase cases[] = {
        {"untouched page", "<p><QM-SELECTED><img src=a.gif></QM-SELECTED> Text</p>",
         "<p><QM-SELECTED><img src=a.gif></QM-SELECTED> Text</p>"},
        {"second start marker drops the first selection",
         "a<QM-SELECTED>b<qm-selected><IMG SRC=x></QM-SELECTED>c",
         "ab<qm-selected><IMG SRC=x></QM-SELECTED>c"},
        {"end marker alone is deleted", "a</QM-SELECTED>b<img src=x>", "ab<img src=x>"},
        {"picture in a cart block without IMAGE moves in front of it",
         "<QuillmartShopCart,A1,Thing>\r\n<FORM>\r\n<IMG SRC=\"a.gif\">\r\n</FORM></QuillmartShopCart>",
         "<IMG SRC=\"a.gif\">\r\n<QuillmartShopCart,A1,Thing>\r\n<FORM>\r\n</FORM></QuillmartShopCart>"},
        {"selected picture in a cart block moves with its markers",
         "x<QuillmartShopCart>\r\n<QM-SELECTED><IMG SRC=a></QM-SELECTED>\r\n</QuillmartShopCart>",
         "x<QM-SELECTED><IMG SRC=a></QM-SELECTED>\r\n<QuillmartShopCart>\r\n</QuillmartShopCart>"},
        {"a cart block holding IMAGE keeps its pictures",
         "<QuillmartShopCart,A,B>\r\n<!-- <IMG SRC=a> -->\r\n<INPUT TYPE=IMAGE SRC=a>\r\n<IMG SRC=b></QuillmartShopCart>",
         "<QuillmartShopCart,A,B>\r\n<!-- <IMG SRC=a> -->\r\n<INPUT TYPE=IMAGE SRC=a>\r\n<IMG SRC=b></QuillmartShopCart>"},
        {"WEBBOT form inside a cart block moves in front of it",
         "<QuillmartShopCart,A,B>\r\n<FORM WEBBOT-action=x><input></FORM>\r\n<INPUT TYPE=IMAGE SRC=a></QuillmartShopCart>",
         "<FORM WEBBOT-action=x><input></FORM><QuillmartShopCart,A,B>\r\n\r\n<INPUT TYPE=IMAGE SRC=a></QuillmartShopCart>"},
        {"selected picture in a foreign form moves in front of the form",
         "<form action=s.cgi>x<QM-SELECTED><img src=a></QM-SELECTED>y</form>",
         "<QM-SELECTED><img src=a></QM-SELECTED><form action=s.cgi>xy</form>"},
        {"with its paragraph when the selection ends right before </P>",
         "<FORM action=x>\r\n<p><QM-SELECTED><IMG SRC=\"a.gif\"></QM-SELECTED>\r\n</P>\r\n<input type=submit></FORM>",
         "<p><QM-SELECTED><IMG SRC=\"a.gif\"></QM-SELECTED>\r\n</P><FORM action=x>\r\n\r\n<input type=submit></FORM>"},
        {"an unselected picture in a form stays", "<form><img src=a></form>", "<form><img src=a></form>"},
        {"local path in a picture is cut to the file name",
         "<IMG SRC=file:///C:/dir/sub/x.gif WIDTH=3>", "<IMG SRC=x.gif WIDTH=3>"},
        {"quoted path with blanks in folder names",
         "<img src=\"file:///C:/My Pictures/shop/a b.gif\" alt=x>", "<img src=\"a b.gif\" alt=x>"},
        {"backslash folders", "<img src='file://C:\\dir\\x.gif'>", "<img src='x.gif'>"},
        {"a quoted \">\" does not end the picture tag",
         "<img alt=\"1 > 2\" src=\"file:///C:/dir/x.gif\">", "<img alt=\"1 > 2\" src=\"x.gif\">"},
        {"local paths outside pictures stay",
         "<a href=\"file:///C:/dir/p.html\">p</a>", "<a href=\"file:///C:/dir/p.html\">p</a>"},
        {"markers inside comments are not touched", "<!-- </QM-SELECTED> -->x", "<!-- </QM-SELECTED> -->x"},
    };
    // Created before the loop, so it records the boxes of all rows together; the empty check after
    // the loop covers the whole table.
    test::ScriptedMessageBoxes boxes;
    for (const CleanupCase& c : cases) EXPECT_EQ(Clean(c.page), c.expected) << c.label;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(CleanUpHtmlCode, PictureInsideALinkIsAsked) {
    const std::string page =
        "<A HREF=\"p.html\"><QM-SELECTED><IMG SRC=\"x.gif\"></QM-SELECTED></A> after";
    {
        test::ScriptedMessageBoxes boxes;
        // With YES queued, the link's start tag and its "</A>" are both removed, and the picture
        // keeps its selection markers.
        boxes.Queue({IDYES});
        // Starts true so the check below proves the cleaner wrote false rather than leaving the
        // flag alone.
        bool insideLink = true;
        EXPECT_EQ(Clean(page, &insideLink), "<QM-SELECTED><IMG SRC=\"x.gif\"></QM-SELECTED> after");
        EXPECT_FALSE(insideLink);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, kLinkQuestion);
        EXPECT_EQ(boxes.Boxes()[0].caption, "Quillmart Utility DLL");
        // The cast makes both sides the same unsigned type as the recorded style.
        EXPECT_EQ(boxes.Boxes()[0].style, uint32_t{MB_YESNO | MB_ICONQUESTION});
        // Each box uses up one queued answer, so a second question needs a fresh one.
        boxes.Queue({IDYES});
        // The whole link tag goes, a ">" in a quoted title too.
        EXPECT_EQ(Clean("<A HREF=\"p.html\" TITLE=\"a > b\"><QM-SELECTED><IMG SRC=\"x.gif\"></QM-SELECTED></A>"),
                  "<QM-SELECTED><IMG SRC=\"x.gif\"></QM-SELECTED>");
    }
    {
        test::ScriptedMessageBoxes boxes;
        boxes.Queue({IDNO});
        // Starts false so the check below proves the cleaner set it. With NO the text comes back
        // byte for byte and the picture is reported as still inside a link.
        bool insideLink = false;
        EXPECT_EQ(Clean(page, &insideLink), page);
        EXPECT_TRUE(insideLink);
    }
    {
        // Another link comes before any "</A>": that one keeps its end.
        test::ScriptedMessageBoxes boxes;
        // Only the first start tag goes; "<a href=2>y</a>" stays whole, because its "</a>" is the
        // first end tag after the selection.
        EXPECT_EQ(Clean("<a href=1><QM-SELECTED><img src=x></QM-SELECTED><a href=2>y</a>"),
                  "<QM-SELECTED><img src=x></QM-SELECTED><a href=2>y</a>");
    }
    {
        // A link tag left open up to the selection: the tag removed takes the form start and
        // the selection marker within it along; the form's place goes to where the tag was.
        test::ScriptedMessageBoxes boxes;
        boxes.Queue({IDYES});
        // The result begins at "<IMG", so the start marker is gone with the removed tag, while the
        // end marker and "</P>" after it remain.
        EXPECT_EQ(Clean("<A HREF<form<QM-SELECTED><IMG</QM-SELECTED></P>"), "<IMG</QM-SELECTED></P>");
    }
    {
        // No selection: no question, nothing changes.
        test::ScriptedMessageBoxes boxes;
        // Without a start marker nothing counts as selected, so the link is left alone and nothing
        // is asked.
        EXPECT_EQ(Clean("<a href=1><img src=x></a>"), "<a href=1><img src=x></a>");
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// Truncated and malformed input: each row pins the exact output. A picture tag cut off inside its
// source is still shortened to the last path part, "b". The NUL row gives explicit lengths (18 and
// 4) so the bytes after the NUL are kept and compared.
TEST(CleanUpHtmlCode, BadInputGivesADefinedResult) {
    const CleanupCase cases[] = {
        {"ends inside a marker", "text<QM-SELEC", "text<QM-SELEC"},
        {"ends inside a picture tag", "<IMG SRC=\"file://a/b", "<IMG SRC=\"b"},
        {"ends inside a comment", "<!-- never closed </QM-SELECTED>", "<!-- never closed </QM-SELECTED>"},
        {"ends inside a cart block header", "<QuillmartShopCart", "<QuillmartShopCart"},
        {"form without end in a cart block", "<QuillmartShopCart><FORM WEBBOT", "<QuillmartShopCart><FORM WEBBOT"},
        {"NUL inside the text", std::string("a\0b</QM-SELECTED>c", 18), std::string("a\0bc", 4)},
        {"selection never closed", "<QM-SELECTED><QuillmartShopCart><IMG SRC=a>",
         "<QM-SELECTED><IMG SRC=a><QuillmartShopCart>"},
        {"lone '<' at the end", "<", "<"},
        {"empty page", "", ""},
    };
    // No check on boxes here; the object only answers any box a row might raise.
    test::ScriptedMessageBoxes boxes;
    for (const CleanupCase& c : cases) EXPECT_EQ(Clean(c.page), c.expected) << c.label;
}

TEST(CleanUpHtmlCode, LongSelectionsAndValues) {
    std::string longValue(2000, 'v');
    std::string page = "<p><QM-SELECTED><img alt=\"" + longValue + "\" src=\"file:///d/" +
                       longValue + ".gif\">" + std::string(10000, 's') + "</QM-SELECTED>";
    std::string expected = "<p><QM-SELECTED><img alt=\"" + longValue + "\" src=\"" + longValue +
                           ".gif\">" + std::string(10000, 's') + "</QM-SELECTED>";
    EXPECT_EQ(Clean(page), expected);
}

// SetUp sets the caller code before each test and TearDown resets it, so the setting does not leak
// into other tests. dir gives a temporary folder for the page files the cleaner reads.
class InternetExplorerRebuild : public ::testing::Test {
protected:
    void SetUp() override { Caller().code = INTERNET_EXPLORER; }
    void TearDown() override { ResetCaller(); }
    // Unlike Clean, this passes a real path, because with this caller code the cleaner reads that
    // file.
    std::string CleanWithFile(std::string page, const std::string& file) {
        bool flag = false;
        CleanUpHtmlCode(page, file, flag);
        return page;
    }
    test::TempDir dir;
};

// The text holds only an end marker. The result is the file's body content with the start marker
// placed before the second picture. That picture is written as the file has it ("img" in lower
// case), and the html and body tags are gone.
TEST_F(InternetExplorerRebuild, SamePictureOfTheFileIsSelected) {
    std::string file = dir.Write("page.html",
        "<html><body bgcolor=white>\r\n<p><img src=a.gif> <img src=b.gif></p>\r\n</body></html>\r\n");
    EXPECT_EQ(CleanWithFile("<p><img src=a.gif> <IMG src=b.gif></QM-SELECTED></p>", file),
              "\r\n<p><img src=a.gif> <QM-SELECTED><img src=b.gif></QM-SELECTED></p>\r\n");
}

// The end marker sits inside the second cart block. The rebuilt text wraps that whole block,
// header to end tag, in start and end markers, and leaves the first block untouched.
TEST_F(InternetExplorerRebuild, ImageInputSelectsItsCartBlock) {
    const std::string blocks =
        "<QuillmartShopCart,A,B><INPUT TYPE=IMAGE SRC=a></QuillmartShopCart>\r\n"
        "<QuillmartShopCart,C,D><input type=image src=b></QuillmartShopCart>";
    std::string file = dir.Write("page.html", "<body>" + blocks + "</body>");
    std::string page =
        "<QuillmartShopCart,A,B><INPUT TYPE=IMAGE SRC=a></QuillmartShopCart>\r\n"
        "<QuillmartShopCart,C,D><input type=image src=b></QM-SELECTED></QuillmartShopCart>";
    EXPECT_EQ(CleanWithFile(page, file),
              "<QuillmartShopCart,A,B><INPUT TYPE=IMAGE SRC=a></QuillmartShopCart>\r\n"
              "<QM-SELECTED><QuillmartShopCart,C,D><input type=image src=b></QuillmartShopCart>"
              "</QM-SELECTED>");
}

// A missing file, and a file without the pictures the text names, both leave the text exactly as
// given.
TEST_F(InternetExplorerRebuild, UnreadableFileLeavesTheTextUnchanged) {
    const std::string page = "<img src=a.gif></QM-SELECTED>";
    EXPECT_EQ(CleanWithFile(page, dir.File("missing.html")), page);
    std::string shorter = dir.Write("short.html", "<body>no pictures</body>");
    EXPECT_EQ(CleanWithFile(page, shorter), page);
}

}  // namespace
}  // namespace qm
