// The command line and argument file: words, quotes, blanks in names, switches and their case.
#include <gtest/gtest.h>

#include "interface/command_line.h"

using namespace qm::cartlink;

namespace {

// Returns a fresh CommandLine filled by ParseCommandLine, so no field carries over from one case
// to the next.
CommandLine Parse(const char* text) {
    CommandLine out;
    ParseCommandLine(text, out);
    return out;
}

// The same wrapper for ParseArgumentFile, the argument-file form that the ArgumentFile tests
// check.
CommandLine ParseArguments(const char* text) {
    CommandLine out;
    ParseArgumentFile(text, out);
    return out;
}

}  // namespace

// When the editor caller switch is present, an unquoted name runs on across blanks until the next
// switch. Blanks just before that switch are dropped, as with "/tmp/a.html   /Line=1". When /Line=
// and /Column= are absent, both stay 0.
TEST(CommandLine, UltraEditToolLineWithBlanksInTheUnquotedName) {
    struct Case {
        const char* line;
        const char* file;
        long lineNo, column;
    } cases[] = {
        {"/AddModify /UltraEdit /home/me/My Shop/page one.html /Line=12 /Column=7", "/home/me/My Shop/page one.html", 12, 7},
        {"/AddModify /UltraEdit \"/home/me/My Shop/page.html\" /Line=3 /Column=1", "/home/me/My Shop/page.html", 3, 1},
        {"/AddModify /UltraEdit /tmp/a.html   /Line=1 /Column=2", "/tmp/a.html", 1, 2},
        {"/AddModify /UltraEdit /tmp/x y.html", "/tmp/x y.html", 0, 0},
    };
    for (const Case& c : cases) {
        CommandLine cl = Parse(c.line);
        // The ASSERT ensures files[0] is read only when exactly one name was collected. The whole
        // line is streamed so a failure shows which case broke.
        ASSERT_EQ(cl.files.size(), 1u) << c.line;
        EXPECT_EQ(cl.files[0], c.file);
        // Every case expects the same effects from the caller and the action: quit after
        // processing, pop-ups allowed and button type 1 from /AddModify.
        EXPECT_EQ(cl.caller, kUltraEdit);
        EXPECT_TRUE(cl.quitAfterProcess);
        EXPECT_TRUE(cl.allowPopUp);
        EXPECT_EQ(cl.buttonType, 1);
        EXPECT_EQ(cl.line, c.lineNo);
        EXPECT_EQ(cl.column, c.column);
    }
}

// Without a caller switch, each blank ends a name unless it is inside quotes. The /Filename= value
// is kept apart from the name list, with its quotes removed. /Checkout gives button type 2.
TEST(CommandLine, WithoutAnEditorCallerBlanksSeparateNames) {
    CommandLine cl = Parse("/Checkout a b \"c d\" /Filename=\"x y.htm\"");
    EXPECT_EQ(cl.buttonType, 2);
    EXPECT_EQ(cl.files, (std::vector<std::string>{"a", "b", "c d"}));
    EXPECT_TRUE(cl.hasFilenameSwitch);
    EXPECT_EQ(cl.filenameSwitch, "x y.htm");
    EXPECT_EQ(cl.caller, kNoCaller);
}

// Switch words must match in case. The lower-case /addmodify and /ultraedit become names and leave
// buttonType at 0, while /AllowPopUp is taken as a switch and never reaches the name list.
TEST(CommandLine, SwitchesAreCaseSensitiveAndUnknownWordsAreNames) {
    CommandLine cl = Parse("/addmodify /ultraedit \\EWE /AllowPopUp page.htm");
    EXPECT_EQ(cl.buttonType, 0);
    EXPECT_EQ(cl.caller, kEwe);  // "\" starts a switch as well
    EXPECT_EQ(cl.files, (std::vector<std::string>{"/addmodify", "/ultraedit", "page.htm"}));
}

// The plural spelling and the singular one both set insertButton. The lower-case plural matches
// neither, so it is not taken as that switch.
TEST(CommandLine, InsertButtonsAsTheInstallerWritesItIsInsertButton) {
    EXPECT_TRUE(Parse("/InsertButtons /UltraEdit /tmp/p.htm /Line=1 /Column=1").insertButton);
    EXPECT_TRUE(Parse("/InsertButton /UltraEdit /tmp/p.htm").insertButton);
    EXPECT_FALSE(Parse("/insertbuttons /tmp/p.htm").insertButton);
}

// /Offset= takes start[,end]. An end that is missing, 0 or negative repeats the start, so "12,-3"
// gives 12..12. A negative start becomes 0, so "-5,4" gives 0..4. An empty value still sets
// hasOffset, with 0..0.
TEST(CommandLine, OffsetRules) {
    struct Case {
        const char* value;
        uint32_t start, end;
    } cases[] = {{"12", 12, 12}, {"12,0", 12, 12}, {"12,-3", 12, 12}, {"12,30", 12, 30}, {"", 0, 0}, {"-5,4", 0, 4}};
    for (const Case& c : cases) {
        // The temporary string lives until the end of the full expression, so its c_str() stays
        // valid for the whole Parse call.
        CommandLine cl = Parse((std::string("/Offset=") + c.value).c_str());
        EXPECT_TRUE(cl.hasOffset);
        EXPECT_EQ(cl.selectionStart, c.start) << c.value;
        EXPECT_EQ(cl.selectionEnd, c.end) << c.value;
    }
}

// The /Install= and /Uninstall= values stop at the first comma or blank, so only the part before
// ",more" is kept. Of the twelve trailing names, only the first kMaxFileNames are kept, in order,
// starting with "1".
TEST(CommandLine, InstallNamesEndAtCommaOrBlankAndAtMostTenNamesAreKept) {
    CommandLine cl = Parse("/Install=UltraEdit,more /Uninstall=UltraEdit 1 2 3 4 5 6 7 8 9 10 11 12");
    EXPECT_EQ(cl.install, "UltraEdit");
    EXPECT_EQ(cl.uninstall, "UltraEdit");
    EXPECT_EQ(cl.files.size(), kMaxFileNames);
    EXPECT_EQ(cl.files[0], "1");
}

// The caller switch may come before the action switch, and /html= fills filenameSwitch just as
// /Filename= does. One caller turns allowPopUp on and the other leaves it false, yet both set
// quitAfterProcess.
TEST(CommandLine, EweAndFrontPageCallers) {
    CommandLine ewe = Parse("/EWE /AddModify /html=page.htm");
    EXPECT_EQ(ewe.caller, kEwe);
    EXPECT_TRUE(ewe.allowPopUp);
    EXPECT_EQ(ewe.filenameSwitch, "page.htm");
    CommandLine fp = Parse("/FrontPage /Checkout");
    EXPECT_EQ(fp.caller, kFrontPage);
    EXPECT_FALSE(fp.allowPopUp);
    EXPECT_TRUE(fp.quitAfterProcess);
}

// A name without blanks must survive whole: 5 characters of "/tmp/", plus 10000, plus 4 of ".htm",
// gives 10009. An unclosed quote runs to the end of the line, and the quote itself is dropped.
TEST(CommandLine, TenThousandCharactersAndStrayQuotes) {
    std::string line = "/AddModify /UltraEdit /tmp/" + std::string(10000, 'x') + ".htm /Line=2 /Column=3";
    CommandLine cl = Parse(line.c_str());
    ASSERT_EQ(cl.files.size(), 1u);
    EXPECT_EQ(cl.files[0].size(), 10000u + 9);
    EXPECT_EQ(cl.line, 2);
    CommandLine open = Parse("/Checkout \"unclosed name");
    EXPECT_EQ(open.files, (std::vector<std::string>{"unclosed name"}));
}

// In the argument file the caller and action keys are accepted in lower case. Quoted values lose
// their quotes, "/offset=120,130" sets the selection, and the trailing blank after /CartID= does
// not end up in cartId.
TEST(ArgumentFile, DreamweaverKeysQuotedNamesAndSiteRoot) {
    CommandLine cl = ParseArguments(
        "/dreamweaver /checkout \"/home/me/My Site/shop.html\" /offset=120,130 "
        "/SiteRoot=\"/home/me/My Site/\" /CartID=Demo42 ");
    EXPECT_EQ(cl.caller, kDreamweaver);
    EXPECT_TRUE(cl.allowPopUp);
    EXPECT_EQ(cl.buttonType, 2);
    EXPECT_EQ(cl.selectionStart, 120u);
    EXPECT_EQ(cl.selectionEnd, 130u);
    EXPECT_EQ(cl.siteRoot, "/home/me/My Site/");
    EXPECT_EQ(cl.cartId, "Demo42");
    EXPECT_EQ(cl.files, (std::vector<std::string>{"/home/me/My Site/shop.html"}));
}

// Unquoted values here run across blanks: the page name runs up to /Offset, and SiteRoot runs up
// to the blanks before "/setup", which are trimmed. The caller and action keys match in any case,
// but /Setup and /InsertButton need their exact case.
TEST(ArgumentFile, UnquotedValuesAndCaseSensitiveKeys) {
    CommandLine cl = ParseArguments(
        "/Dreamweaver /AddModify /home/me/My Site/page.html /Offset=7 /SiteRoot=/home/me/My Site   /setup /insertbutton");
    EXPECT_EQ(cl.buttonType, 1);
    EXPECT_EQ(cl.selectionStart, 7u);
    EXPECT_EQ(cl.selectionEnd, 7u);
    EXPECT_EQ(cl.siteRoot, "/home/me/My Site");
    EXPECT_FALSE(cl.setup);         // "/Setup" is exact case
    EXPECT_FALSE(cl.insertButton);  // as is "/InsertButton"
    EXPECT_EQ(cl.files, (std::vector<std::string>{"/home/me/My Site/page.html"}));
}

// A key counts only at the start of a word. "checkout" and "Setup" inside the path leave
// buttonType at 1 from /AddModify and leave setup false.
TEST(ArgumentFile, KeysInsideAPathDoNotCount) {
    CommandLine cl = ParseArguments("/Dreamweaver /AddModify /site/checkout/Setup/page.html /Offset=3");
    EXPECT_EQ(cl.buttonType, 1);
    EXPECT_FALSE(cl.setup);
    EXPECT_EQ(cl.files, (std::vector<std::string>{"/site/checkout/Setup/page.html"}));
}

// Each malformed text must parse without a crash and give at most one name. The texts are: empty
// input, a bare /Offset=, an unclosed quote, lone quotes, an empty /CartID= and leading CR LF
// pairs. An unclosed quoted SiteRoot keeps the text after the quote.
TEST(ArgumentFile, MalformedTextGivesNoCrashAndNoNonsense) {
    for (const char* text : {"", "/Offset=", "/SiteRoot=\"unclosed", "\"\"\"", "/CartID=", "\r\n\r\n/Dreamweaver"}) {
        CommandLine cl = ParseArguments(text);
        EXPECT_LE(cl.files.size(), 1u) << text;
    }
    EXPECT_EQ(ParseArguments("/SiteRoot=\"unclosed").siteRoot, "unclosed");
}
