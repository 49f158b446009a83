// Page operations against golden files (input and expected page side by side under
// tests/data/pages; QM_REBASELINE=1 rewrites the expected pages), the page-file update with
// its backups, and the header removal for FrontPage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>

#include "engine/button_fixture.h"
#include "engine/write/page_file.h"
#include "engine/write/page_rewrite.h"
#include "engine/scan/scan.h"
#include "support/temp_dir.h"

namespace qm::test {
namespace {

using PageOperation = ButtonTest;

// QM_TEST_DATA is supplied by the build; the golden pages sit in its pages directory.
const std::string kPages = std::string(QM_TEST_DATA) + "/pages/";

bool Rebaseline() {
    // Only the exact value "1" turns rebaselining on.
    const char* flag = std::getenv("QM_REBASELINE");
    return flag && std::string(flag) == "1";
}

// Runs the page operation on NAME.in.html and compares with NAME.expected.html.
void CheckGolden(const std::string& name, const char* action, const Image& values,
                 const WebSite& site) {
    std::string input = ReadWhole(kPages + name + ".in.html");
    // ReadWhole gives an empty string for a missing file, which stops the case here.
    ASSERT_FALSE(input.empty()) << name;
    // The site/ path is passed to AddShopping but not read by this helper; an empty optional means
    // the operation could not run.
    std::optional<std::string> result = AddShopping(action, input.c_str(), ("site/" + name + ".html").c_str(), site, values);
    ASSERT_TRUE(result) << name;
    const std::string expectedPath = kPages + name + ".expected.html";
    // When rebaselining, the result is written as the new expected page and the comparison is
    // skipped, so such a run passes whatever the output.
    if (Rebaseline()) {
        std::ofstream(expectedPath, std::ios::binary) << *result;
        return;
    }
    EXPECT_EQ(*result, ReadWhole(expectedPath)) << name << ": rerun with QM_REBASELINE=1 if the change is intended";
}

// A fresh record per call keeps cases independent, since the writers can mend the record they are
// given.
Image NewValues() {
    Image values = ButtonTest::Item("BALL-7");
    // The description carries double quotes, and the price carries a $.
    values.pDescription = "Red \"bouncy\" ball";
    values.pPrice = "$4.50";
    values.pAddToOrderMethod = "ReviewCheckout";
    return values;
}

// The several_selected page still produces its golden result, with a single notice on top.
TEST_F(PageOperation, GoldenPages) {
    struct Case { const char* name; const char* action; std::vector<std::string> boxes; };
    const Case cases[] = {
        {"add_to_order", "AddToOrder", {}},
        {"checkout", "Checkout", {}},
        {"remove", "RemoveShopping", {}},
        {"second_button", "AddToOrder", {}},
        {"several_selected", "AddToOrder", {"Multiple images selected."}},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        CheckGolden(c.name, c.action, NewValues(), Site());
        EXPECT_EQ(boxes.Texts(), c.boxes) << c.name;
    }
}

// Each refusal hands back the page unchanged, so value() must not throw, with exactly one message.
// A null page or a null file name gives an empty optional instead.
TEST_F(PageOperation, RefusalsHandBackThePage) {
    struct Case { const char* action; const char* page; const char* message; };
    const Case cases[] = {
        {nullptr, "<IMG SRC=a.gif>", "Action not specified."},
        {"AddToOrder", "", "No data submitted."},
        {"AddToOrder", "<IMG SRC=a.gif>", "No image selected. An image must be selected to add shopping code to it (Add 2)."},
        {"Checkout", "<IMG SRC=a.gif>", "No image selected. An image must be selected to add checkout code to it (Add)."},
        {"RemoveShopping", "<IMG SRC=a.gif>", "No image selected. An image must be selected to remove shopping (Remove)."},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        EXPECT_EQ(AddShopping(c.action, c.page, "p.html", Site(), NewValues()).value(), c.page);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
    }
    EXPECT_FALSE(AddShopping("AddToOrder", nullptr, "p.html", Site(), NewValues()));
    EXPECT_FALSE(AddShopping("AddToOrder", "<IMG>", nullptr, Site(), NewValues()));
}

// A missing site directory keeps the page, selection markers included, and repeats the message on
// every call.
TEST_F(PageOperation, MissingSiteDirectoryKeepsThePage) {
    WebSite site = Site();
    site.pSiteDirectory = "";
    const char* page = "<P><QM-SELECTED><IMG SRC=\"a.gif\"></QM-SELECTED> A</P>";
    for (const char* action : {"AddToOrder", "AddToOrder", "Checkout"}) {  // every time, not only the first
        boxes.Clear();
        EXPECT_EQ(AddShopping(action, page, "p.html", site, NewValues()).value(),
                  "<P><QM-SELECTED><IMG SRC=\"a.gif\"></QM-SELECTED> A</P>");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Site Directory not specified."});
    }
}

TEST_F(PageOperation, RecordsAreMetWhereTheScanMadeThem) {
    // Pictures in links, forms and comments, and a 501st block, all in one page.
    std::string page = "<A HREF=x><IMG SRC=in-link.gif></A><FORM><IMG SRC=in-form.gif></FORM><!-- <IMG SRC=c.gif> -->";
    for (int i = 0; i < 501; ++i) page += "<IMG SRC=p" + std::to_string(i) + ".gif>\r\n";
    NameValueList variables;
    WebSite site{};
    int selected = 0, count = 0;
    // The scan fills the record list; LocateRecords must find the same records in the same order,
    // each place starting with the scanned original tag.
    GetShoppingImages(variables, page, site, selected, count);
    std::vector<RecordPlace> places = LocateRecords(page);
    ASSERT_EQ(places.size(), static_cast<size_t>(count));
    // The count equals MAX_IMAGES, so LocateRecords must stop at the same record as the scan.
    EXPECT_EQ(count, MAX_IMAGES);
    for (int i = 0; i < count; ++i) {
        std::string_view tag = std::string_view(page).substr(places[i].pos);
        const std::string scanned = Scans().images[i].pOrigTag;  // a copy: the record is byte-packed
        EXPECT_EQ(tag.substr(0, scanned.size()), scanned) << i;
    }
    // The golden expected pages, which already hold written blocks, must also give matching
    // counts.
    for (std::string name : {"checkout", "add_to_order"}) {
        std::string text = ReadWhole(kPages + name + ".expected.html");
        GetShoppingImages(variables, text, site, selected, count);
        EXPECT_EQ(LocateRecords(text).size(), static_cast<size_t>(count)) << name;
    }
}

// Counts occurrences by restarting one character after each match, so overlapping matches are
// counted too.
size_t Count(std::string_view text, std::string_view word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// Each round appends a selected picture and checks it out; the page starts with two blocks and
// gains one per round. Every block must keep exactly one QuillmartInput and one closing FORM line,
// so closing text already on the page is not written again.
TEST_F(PageOperation, RewritingARewrittenPageKeepsOneClosingTextPerBlock) {
    std::string page = ReadWhole(kPages + "second_button.expected.html");
    for (int round = 0; round < 3; ++round) {
        page = AddShopping("Checkout", (page + "<P><QM-SELECTED><IMG SRC=\"z.gif\"></QM-SELECTED></P>\r\n").c_str(),
                           "p.html", Site(), NewValues()).value();
        size_t blocks = Count(page, "<QuillmartShopCart,");
        EXPECT_EQ(blocks, 3u + round);
        EXPECT_EQ(Count(page, "<QuillmartInput>"), blocks);
        EXPECT_EQ(Count(page, "</FORM>"), blocks);
        // The text of the old block appears once in every round.
        EXPECT_EQ(Count(page, "Red ball\r\n"), 1u);
    }
}

TEST_F(PageOperation, AQuotedGreaterThanDoesNotEndThePictureTag) {
    // The picture becomes a block whole: nothing of its tag is left behind as page text.
    const std::string page = "<P><QM-SELECTED><IMG ALT=\"1 > 2\" SRC=\"z.gif\"></QM-SELECTED> after</P>\r\n";
    const std::string result = AddShopping("AddToOrder", page.c_str(), "p.html", Site(), NewValues()).value();
    EXPECT_EQ(Count(result, "<QuillmartShopCart,"), 1u) << result;
    EXPECT_EQ(Count(result, "<!-- <IMG ALT=\"1 > 2\" SRC=\"z.gif\"> -->"), 1u) << result;
    EXPECT_EQ(Count(result, "<INPUT TYPE=IMAGE  ALT=\"1 > 2\" SRC=\"z.gif\">"), 1u) << result;
    // SRC="z.gif"> appears once in the comment copy and once in the IMAGE input; a third
    // occurrence would be the rest of a tag cut at the quoted >.
    EXPECT_EQ(Count(result, "SRC=\"z.gif\">"), 2u) << result;  // no rest of the tag left as text
}

// For an Internet Explorer caller, AddShopping edits the file itself and returns "Success". The
// submitted body replaces the text after the BODY opening tag, the head is kept, and closing BODY
// and HTML lines are added.
TEST_F(PageOperation, InternetExplorerPageFileGetsNumberedBackups) {
    TempDir dir;
    const std::string original = "<HTML><HEAD></HEAD><BODY class=x>\r\n<IMG SRC=\"a.gif\"> A\r\n</BODY></HTML>\r\n";
    const std::string file = dir.Write("shop.page.html", original);
    Caller().name = "InternetExplorer";
    Caller().code = INTERNET_EXPLORER;
    const std::string body = "\r\n<QM-SELECTED><IMG SRC=\"a.gif\"></QM-SELECTED> A\r\n";
    EXPECT_EQ(AddShopping("AddToOrder", body.c_str(), file.c_str(), Site(), NewValues()).value(), "Success");
    const std::string first = ReadWhole(file);
    // 33 is the length of the HTML, HEAD and BODY tags up to the end of the BODY opening tag.
    EXPECT_EQ(first.substr(0, 33), "<HTML><HEAD></HEAD><BODY class=x>");
    // The block's opening tag holds the ID and the text after the picture, here A.
    EXPECT_NE(first.find("<QuillmartShopCart,BALL-7,A>"), std::string::npos);
    EXPECT_TRUE(first.ends_with("</BODY>\r\n</HTML>\r\n"));
    // The file is copied to a backup before writing. The backup name is ~ plus the part of the
    // file name before the first dot, so shop.page.html gives ~shop.qmbk0.
    EXPECT_EQ(ReadWhole(dir.File("~shop.qmbk0")), original);

    EXPECT_EQ(AddShopping("Checkout", body.c_str(), file.c_str(), Site(), NewValues()).value(), "Success");
    // The second update takes the next number, and that backup holds the page as the first update
    // left it.
    EXPECT_EQ(ReadWhole(dir.File("~shop.qmbk1")), first);
    EXPECT_NE(ReadWhole(file).find("<QuillmartShopCart,ReviewOrder>"), std::string::npos);
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path())) { (void)entry; ++files; }
    EXPECT_EQ(files, 3u);  // the page and two backups, no temporary file left
}

TEST_F(PageOperation, FailedUpdateLeavesThePageAndIsReported) {
    TempDir dir;
    const std::string file = dir.Write("page.html", "<BODY>old</BODY>");
    // A missing file is reported by a non-empty string and is not created.
    EXPECT_NE(UpdateHtmlFile(dir.File("missing.html"), "new"), "");  // nothing to read: reported
    EXPECT_FALSE(FileExists(dir.File("missing.html")));
    // A non-empty directory at the backup name makes writing backup 0 fail, and the page must stay
    // untouched.
    std::filesystem::create_directory(dir.File("~page.qmbk0"));  // the backup cannot be written
    std::filesystem::create_directory(dir.File("~page.qmbk0/x"));
    std::string failure = UpdateHtmlFile(file, "new");
    EXPECT_NE(failure.find("backup"), std::string::npos) << failure;
    EXPECT_EQ(ReadWhole(file), "<BODY>old</BODY>");
    EXPECT_EQ(UpdateHtmlFile(file, "new"), "");  // the next number is free
    // The text after the BODY opening tag is replaced by the new text, followed by closing BODY
    // and HTML lines.
    EXPECT_EQ(ReadWhole(file), "<BODY>new</BODY>\r\n</HTML>\r\n");
    EXPECT_EQ(ReadWhole(dir.File("~page.qmbk1")), "<BODY>old</BODY>");
    dir.Write("bare.html", "no body tag");
    // Without a BODY tag, the whole file is replaced and no closing lines are added.
    EXPECT_EQ(UpdateHtmlFile(dir.File("bare.html"), "<P>new</P>"), "");
    EXPECT_EQ(ReadWhole(dir.File("bare.html")), "<P>new</P>");  // not appended to the old text
    // The directory part is kept and joined with /, and only the part of the name before the first
    // dot is used.
    EXPECT_EQ(BackupName("C:\\web\\a.b.html", 3), "C:\\web/~a.qmbk3");
    EXPECT_EQ(BackupName("a.html", 0), "~a.qmbk0");
}

// RemoveHeader drops everything up to and including the BODY opening tag and everything from the
// closing body tag on. It also removes blank and whitespace-only lines.
TEST_F(PageOperation, RemoveHeaderKeepsTheBody) {
    EXPECT_EQ(RemoveHeader("<html><head><title>T</title></head>\r\n<BODY bgcolor=white>\r\n\r\n"
                           "<p>one</p>\r\n   \r\n\r\n<p>two</p>\r\n</body></html>"),
              "<p>one</p>\r\n<p>two</p>\r\n");
    // Without a BODY tag nothing is cut, but the whitespace-only line is still removed.
    EXPECT_EQ(RemoveHeader("<A HREF=x>\r\n  \r\n<IMG></A>"), "<A HREF=x>\r\n<IMG></A>");
    // A > inside a quoted attribute of the BODY tag does not end the tag.
    EXPECT_EQ(RemoveHeader("<body onload=\"if (a > 1) go()\">\r\n<p>one</p>"), "<p>one</p>");
}

}  // namespace
}  // namespace qm::test
