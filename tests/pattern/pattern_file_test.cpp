// The pattern-file interpreter: references, settings, conditions, includes and output files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pattern/pattern_file.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// Pattern state is cleared before and after each test. Expand runs ExpandPattern on vars with a
// resolver that serves ~include names from the files map and answers nullopt for unknown names, so
// includes never touch the disk.
class PatternTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPatterns(); }
    void TearDown() override { ResetPatterns(); }
    std::string Expand(const std::string& pattern) {
        return ExpandPattern(pattern, vars, [this](const std::string& name) -> std::optional<std::string> {
            auto found = files.find(name);
            if (found == files.end()) return std::nullopt;
            return found->second;
        });
    }
    NameValueList vars;
    std::map<std::string, std::string> files;
};

TEST_F(PatternTest, ReferencesAndSettings) {
    Set(vars, "MerchantID", "M100");
    Set(vars, "ProcessingURL", "http://www.quillmart.com/");
    // Each <!!Name> is replaced by its value, and everything else, including the CR LF, is copied
    // unchanged.
    EXPECT_EQ(Expand("<p>ID <!!MerchantID> at <a href=\"<!!ProcessingURL>x\">x</a></p>\r\n"),
              "<p>ID M100 at <a href=\"http://www.quillmart.com/x\">x</a></p>\r\n");
    // A reference to an unset name expands to nothing.
    EXPECT_EQ(Expand("[<!!Unset>]"), "[]");
    // SpecialSet:Name=value outputs nothing but stores the value in vars, where a later reference
    // in the same expansion already sees it.
    EXPECT_EQ(Expand("<!!SpecialSet:Color=red><!!Color>"), "red");
    EXPECT_STREQ(Find(vars, "Color"), "red");
    // Text that only looks like a reference is copied literally: a name containing spaces, or a
    // reference never closed by '>'.
    EXPECT_EQ(Expand("a <!!not a name> <!!open"), "a <!!not a name> <!!open");
}

TEST_F(PatternTest, Conditions) {
    Set(vars, "CallingProgram", "FrontPage 2000");
    Set(vars, "UnsavedFile", "True");
    Set(vars, "Empty", "");
    // In these cases, a name is true only when it has a non-empty value. '=' and '!=' compare the
    // whole value, and the first true branch wins. Blanks and CR LF around commands are allowed,
    // while stray ~endif or ~else and unknown ~ lines are kept as text. An unclosed ~if hides the
    // rest, and a SpecialSet inside a false branch never runs.
    const std::pair<const char*, const char*> cases[] = {
        {"~if UnsavedFile\nyes\n~else\nno\n~endif\n", "yes\n"},
        {"~if Empty\nyes\n~else\nno\n~endif\n", "no\n"},
        {"~if !Missing\nnone\n~endif\n", "none\n"},
        {"~if CallingProgram=Internet Explorer\nie\n~elseif CallingProgram=FrontPage 2000\nfp\n~else\nother\n~endif\n", "fp\n"},
        {"~if CallingProgram!=FrontPage 2000\nnot\n~endif\nafter\n", "after\n"},
        {"~if UnsavedFile\n~if Missing\ninner\n~else\nouter-else\n~endif\n~endif\n", "outer-else\n"},
        {"~if Missing\n~if UnsavedFile\nhidden\n~else\nhidden too\n~endif\n~else\nshown\n~endif\n", "shown\n"},
        {"~if UnsavedFile\nfirst\n~elseif UnsavedFile\nsecond\n~endif\n", "first\n"},
        {"  ~if UnsavedFile  \r\nindented\r\n  ~endif\r\n", "indented\r\n"},
        {"~endif\n~else\ntext\n", "text\n"},          // stray commands are ignored
        {"~if Missing\nnever closed\n", ""},
        {"~tilde text\n", "~tilde text\n"},
        {"~if Missing\n<!!SpecialSet:Hidden=1>\n~endif\n<!!Hidden>", ""},
    };
    for (const auto& [pattern, expected] : cases) EXPECT_EQ(Expand(pattern), expected) << pattern;
}

TEST_F(PatternTest, Includes) {
    files["head.pat"] = "<h1><!!Title></h1>\n~if Title\n~endif\n";
    // The ~if left open inside the included file ends with that file, so "after" in the including
    // text is still output.
    files["open.pat"] = "~if Title\n";           // cannot leave its ~if open outside
    files["self.pat"] = "x\n~include self.pat\n";  // stops at the depth limit
    Set(vars, "Title", "Support");
    EXPECT_EQ(Expand("~include head.pat\nbody\n"), "<h1>Support</h1>\nbody\n");
    EXPECT_EQ(Expand("~include missing.pat\nbody\n"), "body\n");
    EXPECT_EQ(Expand("~include open.pat\nafter\n"), "after\n");
    EXPECT_EQ(Expand("~if Missing\n~include head.pat\n~endif\n"), "");
    // A file that includes itself is expanded 8 levels deep, giving 8 copies of "x".
    EXPECT_EQ(Expand("~include self.pat\n"), "x\nx\nx\nx\nx\nx\nx\nx\n");  // 8 levels
}

TEST_F(PatternTest, OutputFileReplacedAndNeverThePatternItself) {
    test::TempDir dir;
    std::string pattern = dir.Write("support.pat", "<p><!!MerchantID></p>\n~include part.pat\n");
    dir.Write("part.pat", "<p>part</p>\n");
    // The old output is longer than the new text, so the exact comparison below also shows that no
    // old tail is left behind.
    std::string output = dir.Write("support.html", "old content that is longer than the new one");
    Set(vars, "MerchantID", "M7");
    PatternOutcome done = ProcessPatternFile(pattern, output, vars);
    EXPECT_TRUE(done.written) << done.error;
    EXPECT_EQ(test::ReadWhole(output), "<p>M7</p>\n<p>part</p>\n");

    // The "/./" spelling still names the pattern file, so the check compares resolved paths.
    // Processing is refused with an error, and the pattern is left unchanged.
    PatternOutcome self = ProcessPatternFile(pattern, dir.Path() + "/./support.pat", vars);
    EXPECT_FALSE(self.written);
    EXPECT_FALSE(self.error.empty());
    EXPECT_EQ(test::ReadWhole(pattern), "<p><!!MerchantID></p>\n~include part.pat\n");

    // A pattern that cannot be read leaves the existing output untouched.
    PatternOutcome missing = ProcessPatternFile(dir.File("none.pat"), output, vars);
    EXPECT_FALSE(missing.written);
    EXPECT_TRUE(test::FileExists(output));  // nothing deleted when the pattern cannot be read
}

}  // namespace
}  // namespace qm
