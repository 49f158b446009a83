// The library's trace writer, the installer's trace writer and the error-message list.
#include <gtest/gtest.h>

#include <string>

#include "common/error_messages.h"
#include "platform/trace.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// Each test starts from a reset library trace aimed at trace.log in its own temporary folder. The
// reset in TearDown keeps a changed on flag or path from reaching other tests.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLibraryTrace();
        LibraryTrace().path = dir.File("trace.log");
    }
    void TearDown() override { ResetLibraryTrace(); }
    test::TempDir dir;
};

// With tracing on, the first line truncates the existing file, and later lines append, each ended
// by CR LF.
TEST_F(TraceTest, FirstLineStartsAFreshFileOnlyWhenTracingIsOn) {
    dir.Write("trace.log", "old\r\n");
    LibraryTrace().on = true;
    WriteTrace("one");
    WriteTrace("two");
    EXPECT_EQ(test::ReadWhole(dir.File("trace.log")), "one\r\ntwo\r\n");
}

TEST_F(TraceTest, SwitchedOnLaterKeepsEarlierContent) {
    dir.Write("trace.log", "old\r\n");
    WriteTrace("while off");  // the first call happens with tracing off: nothing deleted
    LibraryTrace().on = true;
    WriteTrace("new");
    EXPECT_EQ(test::ReadWhole(dir.File("trace.log")), "old\r\nnew\r\n");
}

// After the first line the count is exactly 400000, not above the limit, so the second line is
// still written. That line pushes the count past the limit, so the third line is replaced by the
// notice, tracing switches off and 'never' is dropped.
TEST_F(TraceTest, LimitReplacesTheLineAfterTheCountPasses400000) {
    LibraryTrace().on = true;
    const std::string exactly(400000, 'a');
    WriteTrace(exactly);
    WriteTrace("still written");  // the count is 400000, not above it
    EXPECT_TRUE(LibraryTrace().on);
    WriteTrace("replaced");
    WriteTrace("never");
    EXPECT_FALSE(LibraryTrace().on);
    std::string content = test::ReadWhole(dir.File("trace.log"));
    EXPECT_EQ(content, exactly + "\r\nstill written\r\nToo much trace messages.\r\n");
}

TEST_F(TraceTest, OffWritesNothingAndUnopenableFileIsSilent) {
    WriteTrace("off");
    EXPECT_FALSE(test::FileExists(dir.File("trace.log")));
    LibraryTrace().on = true;
    LibraryTrace().path = dir.File("missing/folder/trace.log");
    // A path inside a missing folder makes WriteTrace return 0 rather than fail loudly.
    EXPECT_EQ(WriteTrace("lost"), 0);
}

TEST_F(TraceTest, FormattedLinesAreWrittenWhole) {
    LibraryTrace().on = true;
    std::string longValue(5000, 'x');
    // The 5000-character argument checks that formatted output is not cut to a fixed-size buffer.
    WriteTraceF("records %s, %d.", longValue.c_str(), 7);
    EXPECT_EQ(test::ReadWhole(dir.File("trace.log")), "records " + longValue + ", 7.\r\n");
}

// After a reset the installer trace is on, returns 1 for each line it writes, and its first line
// truncates the old file.
TEST(InstallerTrace, AlwaysOnAndFreshOnFirstLine) {
    test::TempDir dir;
    installer::ResetTrace();
    installer::Trace().path = dir.Write("trace-install.log", "old\r\n");
    EXPECT_EQ(installer::TraceOutput("first"), 1);
    EXPECT_EQ(installer::TraceOutput("second"), 1);
    EXPECT_EQ(test::ReadWhole(dir.File("trace-install.log")), "first\r\nsecond\r\n");
    installer::Trace().on = false;
    EXPECT_EQ(installer::TraceOutput("off"), 0);
    installer::ResetTrace();
}

TEST(TraceOutput, TheFormCodeEntryWritesNothing) { EXPECT_EQ(TraceOutput("anything"), 0); }

TEST(ErrorMessages, JoinedByCrLfUpTo4088Characters) {
    ClearErrorMessages();
    AddErrorMessage("Site Directory not specified.");
    AddErrorMessage("No product ID");
    EXPECT_EQ(GetErrorMessages(), "Site Directory not specified.\r\nNo product ID");

    ClearErrorMessages();
    AddErrorMessage(std::string(4080, 'a'));
    AddErrorMessage("123456789");  // 4089 in all: dropped
    EXPECT_EQ(GetErrorMessages().size(), 4080u);
    AddErrorMessage("12345678");   // 4088: accepted, after the separator
    // The limit is checked on the message lengths without the CR LF: 4080 + 8 = 4088 is accepted,
    // yet the stored text grows to 4090 with the separator.
    EXPECT_EQ(GetErrorMessages().size(), 4080u + 2 + 8);
    ClearErrorMessages();
    EXPECT_EQ(GetErrorMessages(), "");
}

}  // namespace
}  // namespace qm
