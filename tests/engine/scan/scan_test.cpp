// The page scanner: records, selection, site settings, page variables and limits.
#include <gtest/gtest.h>

#include <string>

#include "engine/scan/scan.h"
#include "support/message_boxes.h"
#include "support/packed.h"

namespace qm {
using test::Value;
namespace {

// Gathers the four outputs of one scan: the record pointer, the selected index, the record count
// and the site settings.
struct Scanned {
    const Image* images = nullptr;
    int selected = 0;
    int count = 0;
    WebSite site{};
};

// When no list is passed, page variables go into a local list that is dropped on return; only
// callers passing a list can inspect them.
Scanned Scan(const std::string& page, NameValueList* variables = nullptr) {
    NameValueList own;
    Scanned result;
    result.images = GetShoppingImages(variables ? *variables : own, page, result.site,
                                      result.selected, result.count);
    return result;
}

std::string CartBlock(const std::string& id, const std::string& inputs) {
    return "<QuillmartShopCart," + id + ",Following words>\r\n"
           "<FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/revieworder103.exe\">\r\n" +
           inputs + "<INPUT TYPE=IMAGE SRC=\"" + id + ".gif\" WIDTH=40 HEIGHT=20>\r\n"
           "</QuillmartShopCart>\r\n";
}

TEST(GetShoppingImages, ReadsCartBlocksIntoRecords) {
    const std::string page =
        "<html><body>\r\n<img src=\"logo.gif\"> Welcome\r\n" +
        CartBlock("R12",
                  "<INPUT TYPE=HIDDEN NAME=\"SiteDirectory\" VALUE=\"shop\">\r\n"
                  "<input type=hidden name='MerchantID' value='M100'>\r\n"
                  "<INPUT TYPE=HIDDEN NAME=itemID VALUE=R12>\r\n"
                  "<INPUT VALUE=\"12&quot; ruler\" NAME=\"itemDescription\" TYPE=HIDDEN>\r\n"
                  "<INPUT TYPE=HIDDEN NAME=\"itemTaxable\" VALUE=\"0\">\r\n"
                  "<INPUT TYPE=HIDDEN NAME=\"itemPrice\" VALUE=\"4.50\">\r\n"
                  "<INPUT TYPE=TEXT NAME=\"itemQty\" VALUE=\"2\" SIZE=3>\r\n"
                  "<INPUT TYPE=HIDDEN NAME=\"itemAttributeList1\" VALUE=\"Size|DESC:|DROPDOWN|||S|M\">\r\n"
                  "<INPUT TYPE=HIDDEN NAME=\"NoResponse\" VALUE=\"1\">\r\n"
                  "<INPUT TYPE=HIDDEN NAME=\"itemExtend1\" VALUE=\"NoRepeat\">\r\n") +
        "<QuillmartShopCart,ReviewOrder>\r\n<INPUT TYPE=IMAGE SRC=\"cart.gif\">\r\n</QuillmartShopCart>\r\n"
        "<QuillmartShopCart><INPUT TYPE=IMAGE SRC=\"plain.gif\"></QuillmartShopCart>\r\n"
        "</body></html>";
    // Four records: the plain picture before the blocks, the item block, the review-order block
    // and the bare block.
    Scanned s = Scan(page);
    ASSERT_EQ(s.count, 4);
    // -1 because the page has no selection markers.
    EXPECT_EQ(s.selected, -1);
    EXPECT_STREQ(s.site.pProcessingURL, "http://www.quillmart.com/");
    EXPECT_STREQ(s.site.pSiteDirectory, "shop");
    EXPECT_STREQ(s.site.pMerchantID, "M100");
    EXPECT_STREQ(s.site.pSiteSettings, "");
    EXPECT_EQ(s.site.nCartType, 0);

    const Image& picture = s.images[0];
    EXPECT_EQ(picture.nType, IMAGE_PLAIN);
    EXPECT_STREQ(picture.pOrigTag, "<img src=\"logo.gif\">");
    EXPECT_STREQ(picture.pButtonFilename, "logo.gif");
    // The word after the picture, without the blank and line break around it.
    EXPECT_STREQ(picture.pFollowingText, "Welcome");

    const Image& item = s.images[1];
    EXPECT_EQ(item.nType, IMAGE_ADD_ITEM);
    EXPECT_STREQ(item.pOrigTag, "<QuillmartShopCart,R12,Following words>");
    EXPECT_STREQ(item.pID, "R12");
    EXPECT_STREQ(item.pFollowingText, "Following words");
    // The "&quot;" reference in the value is decoded to a double quote.
    EXPECT_STREQ(item.pDescription, "12\" ruler");
    EXPECT_EQ(Value(item.pTaxable), nullptr);  // itemTaxable 0 reads as not taxable
    EXPECT_STREQ(item.pPrice, "4.50");
    EXPECT_STREQ(item.pQty, "2");
    // A TEXT input named itemQty makes the quantity method "Edit"; hidden inputs leave other
    // quantity methods.
    EXPECT_STREQ(item.pQuantityMethod, "Edit");
    EXPECT_STREQ(item.pAttribute[0], "Size|DESC:|DROPDOWN|||S|M");
    // The NoResponse input of "1" gives "StayPut", and the itemExtend1 value "NoRepeat" sets
    // bNoRepeat.
    EXPECT_STREQ(item.pAddToOrderMethod, "StayPut");
    EXPECT_EQ(item.bNoRepeat, 1);
    EXPECT_STREQ(item.pButtonFilename, "R12.gif");
    EXPECT_STREQ(item.pButtonWidth, "40");
    EXPECT_STREQ(item.pButtonHeight, "20");

    EXPECT_EQ(s.images[2].nType, IMAGE_REVIEW_ORDER);
    EXPECT_STREQ(s.images[2].pButtonFilename, "cart.gif");
    EXPECT_EQ(s.images[3].nType, IMAGE_PLAIN);
    // A header with neither id nor words still makes a record, but a plain one rather than an
    // item.
    EXPECT_STREQ(s.images[3].pOrigTag, "<QuillmartShopCart>");
}

// selected is -1 for no selection, the record's index for one selected record, and -2 when the
// markers cover more than one record. Markers around a block, or inside it around its image input,
// both select that block.
TEST(GetShoppingImages, SelectionNoneOneOrSeveral) {
    struct Case { const char* page; int selected; int count; };
    const Case cases[] = {
        {"<img src=a><img src=b>", -1, 2},
        {"<img src=a><QM-SELECTED><img src=b></QM-SELECTED>", 1, 2},
        {"<QM-SELECTED><img src=a><img src=b></QM-SELECTED>", -2, 2},
        {"<QM-SELECTED><QuillmartShopCart,A,B><INPUT TYPE=IMAGE SRC=a></QuillmartShopCart></QM-SELECTED>", 0, 1},
        {"<QuillmartShopCart,A,B><QM-SELECTED><INPUT TYPE=IMAGE SRC=a></QM-SELECTED></QuillmartShopCart>", 0, 1},
        {"<form><QM-SELECTED><img src=a></QM-SELECTED></form>", -1, 0},  // pictures in forms are not records
    };
    for (const Case& c : cases) {
        Scanned s = Scan(c.page);
        EXPECT_EQ(s.selected, c.selected) << c.page;
        EXPECT_EQ(s.count, c.count) << c.page;
    }
    Scan("<QM-SELECTED>" + std::string(10000, 's') + "</QM-SELECTED>");
    // Scans() is scanner state that outlives the call; the kept selection text is cut to 511 of
    // the 10000 characters.
    EXPECT_EQ(Scans().selectionText, std::string(511, 's'));
}

// A value's character references decode into the page's own set: its byte-order mark or meta
// charset, else UTF-8 when the page is valid UTF-8, else windows-1252 (they used to decode into
// windows-1252 always).
TEST(GetShoppingImages, ReferencesDecodeIntoThePageSet) {
    // Each row puts a different head before the same block, so only the page's character set
    // changes. The description's "&eacute;" must decode to the bytes of that set.
    struct Case { const char* label; std::string head; const char* expected; };
    const Case cases[] = {
        {"plain ASCII page", "", "Caf\xC3\xA9"},
        {"byte-order mark", "\xEF\xBB\xBF", "Caf\xC3\xA9"},
        {"meta charset latin-1", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
         "Caf\xE9"},
        {"meta charset utf-8 with a stray byte", "<meta charset=\"utf-8\">\xE9", "Caf\xC3\xA9"},
        {"no meta, not UTF-8", "<p>\xE9t\xE9</p>", "Caf\xE9"},
    };
    for (const Case& c : cases) {
        Scanned s = Scan(c.head + CartBlock("R1", "<INPUT TYPE=HIDDEN NAME=itemDescription VALUE=\"Caf&eacute;\">\r\n"));
        ASSERT_EQ(s.count, 1) << c.label;
        EXPECT_STREQ(s.images[0].pDescription, c.expected) << c.label;
    }
}

TEST(GetShoppingImages, ConflictingMerchantIdentifiers) {
    auto block = [](const char* id) {
        return CartBlock("I", std::string("<INPUT TYPE=HIDDEN NAME=\"MerchantID\" VALUE=\"") + id + "\">");
    };
    // questions is the number of boxes the row must show; kept is the merchant id left in the site
    // settings.
    struct Case { std::vector<const char*> ids; int answer; const char* kept; size_t questions; };
    const Case cases[] = {
        {{"Demo", "M7"}, IDNO, "M7", 0},          // a kept Demo is replaced silently
        {{"M7", "demo"}, IDNO, "M7", 0},          // a later Demo is ignored
        {{"M7", "m7"}, IDNO, "M7", 0},            // the same, ignoring case
        {{"M7", "M8", "M9"}, IDNO, "M7", 1},      // asked once per scan
        {{"M7", "M8"}, IDYES, "M8", 1},
    };
    for (const Case& c : cases) {
        test::ScriptedMessageBoxes boxes;
        // One answer is queued even for rows that must ask nothing; the count check proves it goes
        // unused. Only the first question's text is compared, which names the first two ids.
        boxes.Queue({c.answer});
        std::string page;
        for (const char* id : c.ids) page += block(id);
        Scanned s = Scan(page);
        EXPECT_STREQ(s.site.pMerchantID, c.kept);
        ASSERT_EQ(boxes.Boxes().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(boxes.Boxes()[0].text,
                      "You have a button with Merchant ID M7 and another button with Merchant ID M8. "
                      "Do you want to use M8. ");
            EXPECT_EQ(boxes.Boxes()[0].caption, "Conflicting Merchant ID");
            EXPECT_EQ(boxes.Boxes()[0].style, uint32_t{MB_YESNO | MB_ICONQUESTION});
        }
    }
}

// "<!!SpecialSet:" lines set page variables. DefaultTaxable=1 shows up as each record's pTaxable
// "1", and Shipping lands in the variables list.
TEST(GetShoppingImages, PageVariablesAndPlainPictures) {
    NameValueList variables;
    std::string longSource(1024, 's');
    Scanned s = Scan("<!!SpecialSet:DefaultTaxable=1>\r\n<!!SpecialSet:Shipping=Ground>\r\n"
                     "<IMG SRC=\"a.gif\"><img src=\"" + longSource + "\">"
                     "<img alt=\"1 > 2\" src=\"c.gif\">",
                     &variables);
    EXPECT_STREQ(Find(variables, "Shipping"), "Ground");
    ASSERT_EQ(s.count, 3);
    EXPECT_STREQ(s.images[0].pTaxable, "1");
    EXPECT_STREQ(s.images[1].pButtonFilename, "");  // sources of 1024 characters are ignored
    // A ">" inside a quoted value does not end the picture tag.
    EXPECT_STREQ(s.images[2].pButtonFilename, "c.gif");
    EXPECT_STREQ(s.images[2].pOrigTag, "<img alt=\"1 > 2\" src=\"c.gif\">");
}

TEST(GetShoppingImages, ImageInputWithoutSourceIsReported) {
    test::ScriptedMessageBoxes boxes;
    Scan("<QuillmartShopCart,A,B><INPUT TYPE=IMAGE NAME=x></QuillmartShopCart>");
    // Exactly one box with this text; the scan itself goes on.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No filename identified for IMAGE tag."});
}

TEST(GetShoppingImages, LimitsOnRecordsTagsAndTexts) {
    std::string page;
    // 600 bare blocks with ids ID0 to ID599, recorded in order, so index MAX_IMAGES - 1 holding
    // ID499 means the cap is 500 records.
    for (int i = 0; i < 600; ++i) page += "<QuillmartShopCart,ID" + std::to_string(i) + ",x></QuillmartShopCart>";
    Scanned many = Scan(page);
    EXPECT_EQ(many.count, MAX_IMAGES);
    EXPECT_STREQ(many.images[MAX_IMAGES - 1].pID, "ID499");  // the 501st block is not recorded

    test::ScriptedMessageBoxes boxes;
    std::string bigTags;
    // 40 tags of about 2 KB each. Once a tag no longer fits the tag store, the scan sets the
    // out-of-memory flag, shows one box and records no more.
    for (int i = 0; i < 40; ++i) bigTags += "<img alt=\"" + std::string(2000, 'a') + "\" src=x" + std::to_string(i) + ">";
    Scanned full = Scan(bigTags);
    EXPECT_TRUE(Scans().outOfMemory);
    EXPECT_EQ(full.count, 31);  // 31 tags of 2018 bytes fill the 64 512-byte store
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    std::string longDirectory(300, 'd');
    Scanned cut = Scan(CartBlock("A", "<INPUT TYPE=HIDDEN NAME=SiteDirectory VALUE=\"" + longDirectory + "\">"));
    // A 300-character site directory is cut to its first 128 characters.
    EXPECT_EQ(std::string(cut.site.pSiteDirectory), std::string(128, 'd'));
}

// Inputs cut off mid-token must still finish with at most one record. The NUL row gives an
// explicit length of 13 so the bytes after the NUL stay in the page.
TEST(GetShoppingImages, BadInputGivesADefinedResult) {
    test::ScriptedMessageBoxes boxes;
    const std::string cases[] = {
        "<QuillmartShopCart,A", "<INPUT NAME=\"itemID", "<img src='x", "<!!SpecialSet:Name",
        "<QuillmartShopCart,A,B><INPUT NAME=itemID VALUE=", std::string("<img src=a\0b>", 13),
        "<QM-SELECTED>", "<", "",
    };
    for (const std::string& page : cases) {
        Scanned s = Scan(page);
        EXPECT_LE(s.count, 1) << page;
    }
}

}  // namespace
}  // namespace qm
