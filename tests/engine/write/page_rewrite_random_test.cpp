// Random pages made of the markup the page operations care about: the rewrite must meet the
// scan's records where the scan made them, and never leave selection markers behind.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/button_fixture.h"
#include "engine/write/page_rewrite.h"
#include "engine/scan/scan.h"

namespace qm::test {
namespace {

using RandomPages = ButtonTest;

// The pieces mix upper- and lower-case image tags, cart markers with and without fields, an image
// tag hidden in a comment, bare "<" and ">", and an INPUT whose quoted value holds ">", so that
// joining them in any order makes pages the scan and the rewrite must agree on.
const char* const kPieces[] = {
    "<IMG SRC=\"a.gif\">", "<img src=b.gif width=4>", "<A HREF=\"x\">", "</A>", "<FORM action=y>", "</FORM>",
    "<QuillmartShopCart,ID1,Text>", "<QuillmartShopCart,ReviewOrder>", "<QuillmartShopCart>",
    "</QuillmartShopCart>", "<QuillmartShopCartMOD>", "<QuillmartInput>", "</QuillmartInput>",
    "<INPUT TYPE=IMAGE SRC=\"c.gif\">", "<INPUT NAME=itemID VALUE=\"k>v\">", "<!-- <IMG SRC=d.gif> -->",
    "<QM-SELECTED>", "</QM-SELECTED>", "<TD>", "</TD>", "</P>", "<!!SpecialSet:DefaultTaxable=1>",
    " text ", "\r\n", "\r\n    ", "<", ">", "<B>bold</B>",
};

// Joins 1 to 60 pieces, both bounds inclusive, each drawn uniformly with repeats allowed.
std::string RandomPage(std::mt19937& random) {
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1), length(1, 60);
    std::string page;
    for (size_t n = length(random); n > 0; --n) page += kPieces[piece(random)];
    return page;
}

TEST_F(RandomPages, RewriteMeetsTheScanAndDropsTheMarkers) {
    // The fixed seed gives the same 3000 pages on every run, so the page printed with a failure
    // can be replayed.
    std::mt19937 random(20261212);
    int rewritten = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string page = RandomPage(random);
        NameValueList variables;
        WebSite site{};
        int selected = 0, count = 0;
        Image* images = GetShoppingImages(variables, page, site, selected, count);
        // LocateRecords must find exactly the records the scan counted, and in the same order,
        // because record i is checked against position i.
        std::vector<RecordPlace> places = LocateRecords(page);
        ASSERT_EQ(places.size(), static_cast<size_t>(count)) << page;
        for (int i = 0; i < count; ++i) {
            const std::string tag = images[i].pOrigTag;  // a copy: the record is byte-packed
            // The page must hold the record's original tag text starting at the located position.
            ASSERT_EQ(page.compare(places[i].pos, tag.size(), tag), 0) << i << " in " << page;
        }
        for (const char* action : {"AddToOrder", "Checkout", "RemoveShopping"}) {
            // Messages from the previous action are cleared so that only this action's messages
            // decide whether it was refused.
            boxes.Clear();
            std::optional<std::string> out = AddShopping(action, page.c_str(), "p.html", Site(), Item());
            ASSERT_TRUE(out.has_value());
            // A shown message counts as a refusal; only output from an accepted rewrite is checked
            // for leftover markers.
            bool refused = !boxes.Boxes().empty();
            if (!refused) {
                ++rewritten;
                EXPECT_EQ(out->find("<QM-SELECTED>"), std::string::npos) << page;
                EXPECT_EQ(out->find("</QM-SELECTED>"), std::string::npos) << page;
            }
        }
    }
    EXPECT_GT(rewritten, 300);  // the pages do reach the rewrite, not only the refusals
}

}  // namespace
}  // namespace qm::test
