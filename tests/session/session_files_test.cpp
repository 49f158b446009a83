// The shared record's twelve fields, written and read back.
#include <gtest/gtest.h>

#include "session/session_files.h"

namespace qm::session {
namespace {

// Field order: DATA, file name (empty is written as NoFilename), editor, affiliate, type, error,
// start, end, results window, wParam, flags, page text. The page comes last, so its bars,
// including "||", survive the parse. A results window of 4000000000, above the int32 range, also
// survives.
TEST(SharedRecord, RoundTripKeepsBarsInThePage) {
    SharedRecord record;
    record.editorName = "UltraEdit_10";
    record.affiliate = "aff";
    record.buttonType = 2;
    record.error = 5;
    record.start = 3;
    record.end = 9;
    record.resultsWindow = 4000000000u;
    record.wParam = 2003;
    record.flags = 9;
    record.pageText = "<p>a|b||c</p>";
    std::string text = BuildSharedRecord(record);
    EXPECT_EQ(text, "DATA|NoFilename|UltraEdit_10|aff|2|5|3|9|4000000000|2003|9|<p>a|b||c</p>");
    SharedRecord back = ParseSharedRecord(text);
    EXPECT_EQ(back.htmlFilename, "NoFilename");
    EXPECT_EQ(back.resultsWindow, 4000000000u);
    EXPECT_EQ(back.wParam, 2003);
    EXPECT_EQ(back.flags, 9u);
    EXPECT_EQ(back.pageText, record.pageText);
}

// Missing fields parse as empty strings or 0, and an empty input gives an empty page.
TEST(SharedRecord, ShortRecordsLeaveFieldsEmpty) {
    SharedRecord back = ParseSharedRecord("DATA|f.html|Ed");
    EXPECT_EQ(back.htmlFilename, "f.html");
    EXPECT_EQ(back.editorName, "Ed");
    EXPECT_EQ(back.affiliate, "");
    EXPECT_EQ(back.buttonType, 0);
    EXPECT_EQ(back.pageText, "");
    EXPECT_EQ(ParseSharedRecord("").pageText, "");
}

}  // namespace
}  // namespace qm::session
