// Line and column to offset, page insertion, the companion file and the atomic write-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "interface/cursor_offset.h"
#include "interface/page_file.h"
#include "support/read_only_folder.h"

using namespace qm::cartlink;
namespace fs = std::filesystem;

TEST(CursorOffset, LineEndsOfEveryKindAndClamping) {
    struct Case {
        const char* text;
        long line, column;
        size_t offset;
    } cases[] = {
        {"abc\r\ndef\r\nghi", 1, 1, 0},
        {"abc\r\ndef\r\nghi", 2, 2, 6},
        {"abc\ndef\nghi", 2, 2, 5},
        {"abc\n\rdef", 2, 1, 5},      // LF CR is one line end
        {"abc\r\rdef", 3, 1, 5},      // two lone CRs are two
        {"abc\r\ndef", 1, 99, 3},     // column past the line stops at its end
        {"abc\r\ndef", 9, 1, 8},      // line past the text gives its end
        {"abc\r\ndef", 2, 99, 8},
        {"", 1, 1, 0},
        {"", 5, 5, 0},
        {"abc", 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineColumnToOffset(c.text, c.line, c.column), c.offset) << c.text << " " << c.line << ":" << c.column;
}

// The code is set off by CR LF on both sides, except where a line end already sits at the offset.
// For example, "a\nb" at 2 gets only the trailing CR LF. Empty text gets both line ends, and an
// offset past the end appends.
TEST(PageInsertion, LineEndsAroundTheCode) {
    EXPECT_EQ(InsertAtCursor("ab", 1, "X"), "a\r\nX\r\nb");
    EXPECT_EQ(InsertAtCursor("a\nb", 2, "X"), "a\nX\r\nb");
    EXPECT_EQ(InsertAtCursor("a\r\nb", 1, "X"), "a\r\nX\r\nb");
    EXPECT_EQ(InsertAtCursor("", 0, "X"), "\r\nX\r\n");
    EXPECT_EQ(InsertAtCursor("ab", 99, "X"), "ab\r\nX\r\n");
}

// CompanionPath swaps the extension for .psc, or appends .psc when there is none; a dot in a
// folder name is not an extension. CompanionContent returns a script block for BuyMethod=AddPopUp,
// a comment for ReviewCheckoutTarget, and nothing for other buy methods. Every content ends in a
// NUL byte.
TEST(Companion, PopUpScriptCheckoutTargetOrNothing) {
    EXPECT_EQ(CompanionPath("/s/page.html"), "/s/page.psc");
    EXPECT_EQ(CompanionPath("/s.d/page"), "/s.d/page.psc");
    auto popUp = CompanionContent("<a href=\"x?a=1&BuyMethod=AddPopUp&b=2\">");
    ASSERT_TRUE(popUp);
    EXPECT_EQ(*popUp, std::string("<SCRIPT LANGUAGE='JavaScript'>\r\n<!--//\r\nfunction QuillmartBuy(){\r\n"
                                  "return;\r\n}\r\n//-->\r\n</SCRIPT>\r\n") + '\0');
    auto target = CompanionContent("x&ReviewCheckoutTarget=_blank\">");
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, std::string("<!-- checkouttarget=_blank -->\r\n") + '\0');
    auto longTarget = CompanionContent("&ReviewCheckoutTarget=" + std::string(100, 't'));
    // The 100-character target is cut to 63 characters, so the size is the fixed comment text plus
    // 63, plus 1 for the NUL.
    EXPECT_EQ(longTarget->size(), std::string("<!-- checkouttarget= -->\r\n").size() + 63 + 1);
    EXPECT_FALSE(CompanionContent("&BuyMethod=StayPut"));
}

class PageWrite : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("cartlink-page-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        page = (folder / "page.html").string();
        std::ofstream(page) << "old page";
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string page;
};

// The file is replaced whole and keeps its 0640 mode bits, and its stamp changes. The folder still
// holds exactly one entry afterwards, so no temporary file is left behind.
TEST_F(PageWrite, ReplacesWholeAndKeepsTheMode) {
    ::chmod(page.c_str(), 0640);
    PageStamp before = StampOf(page);
    EXPECT_EQ(ReplaceFile(page, "new page"), WriteOutcome::Written);
    EXPECT_EQ(*ReadWholeFile(page), "new page");
    struct stat st {};
    ::stat(page.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(SameStamp(before, StampOf(page)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Both a read-only page and a read-only folder give CannotWrite and leave the old text in place.
// The folder case is skipped when ReadOnlyFolder reports that its restriction has no effect.
TEST_F(PageWrite, ReadOnlyPageOrFolderIsRefusedAndKept) {
    ::chmod(page.c_str(), 0444);
    EXPECT_EQ(ReplaceFile(page, "new"), WriteOutcome::CannotWrite);
    EXPECT_EQ(*ReadWholeFile(page), "old page");
    ::chmod(page.c_str(), 0644);
    // The page is writable again at this point, so this second refusal can come only from the
    // folder.
    qm::test::ReadOnlyFolder readOnly(folder);
    if (!readOnly.Effective()) GTEST_SKIP() << "this file system lets root write anywhere";
    EXPECT_EQ(ReplaceFile(page, "new"), WriteOutcome::CannotWrite);
    EXPECT_EQ(*ReadWholeFile(page), "old page");
}

// An untouched file keeps the same stamp, and a rewrite changes it. After the file is deleted, the
// stamp reports it absent and ReadWholeFile tests false.
TEST_F(PageWrite, StampSeesAChangeOrADeletion) {
    PageStamp before = StampOf(page);
    EXPECT_TRUE(SameStamp(before, StampOf(page)));
    std::ofstream(page) << "saved again in the editor";
    EXPECT_FALSE(SameStamp(before, StampOf(page)));
    fs::remove(page);
    EXPECT_FALSE(StampOf(page).exists);
    EXPECT_FALSE(ReadWholeFile(page));
}

// 50 MiB with a NUL at 123 and 0xFF at 456 must round-trip byte for byte. Neither the write nor
// the read may stop at a NUL or alter high bytes.
TEST_F(PageWrite, FiftyMegabytesAndBinaryBytesGoThroughWhole) {
    std::string big(50u << 20, 'a');
    big[123] = '\0';
    big[456] = '\xff';
    EXPECT_EQ(ReplaceFile(page, big), WriteOutcome::Written);
    EXPECT_EQ(*ReadWholeFile(page), big);
}
