// The add, checkout and remove commands of the quillmart tool, run as a script would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace qm::test {
namespace {

// The tool's exit code and everything it wrote to standard output.
struct Outcome {
    int code;
    std::string out;
};

// Runs the tool through the shell with its standard error discarded; a process that did not exit
// normally reports -1.
Outcome Quillmart(const std::string& arguments) {
    std::string command = std::string(QM_BUILD_DIR) + "/quillmart " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Two CRLF lines: a plain picture with its size, and a picture already inside a link with a class
// attribute. These are pictures 1 and 2 in the options below.
const char* kPage = "<HTML><BODY>\r\n<P><IMG SRC=\"ball.gif\" WIDTH=40 HEIGHT=30> Red ball</P>\r\n"
                    "<P><A HREF=\"x.html\" class=c><IMG SRC=\"kite.gif\"></A> Kite</P>\r\n</BODY></HTML>\r\n";

// Every case adds a button with id RB-1 and price 5, and checks that the output holds the start of
// that service's form or link at the picture's paragraph.
TEST(ButtonCommands, AddForEachServiceAndOutput) {
    TempDir dir;
    const std::string page = dir.Write("shop.html", kPage);
    struct Case { const char* options; const char* expected; };
    const Case cases[] = {
        {"--picture 1 --form --site-directory shop1 --merchant M100",
         "<P>        <FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/shopping.pl\"\r\n"},
        {"--picture 1 --site-directory shop1",
         "<P><A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop1&BuyMethod=AddAndCheckout&itemID=RB-1"},
        {"--picture 2 --service paypal --seller s@x.com",
         "<P><A HREF=\"https://www.paypal.com/xclick/cmd=_cart&business=s@x.com&item_number=RB-1"},
        {"--picture 2 --service 2checkout --seller 77",
         "<P><A HREF=\"https://www.2checkout.com/cgi-bin/Abuyers/purchase.2c?x_Login=77"},
        {"--picture 2 --service nochex --seller n@x.com",
         "<P><A HREF=\"https://www.nochex.com/nochex.dll/checkout?email=n@x.com&itemID=RB-1"},
    };
    for (const Case& c : cases) {
        Outcome run = Quillmart("add " + page + " --id RB-1 --price 5 " + c.options);
        EXPECT_EQ(run.code, 0) << c.options;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
    }
    // Picture 2 already sits in a link; the output keeps its class attribute, and the picture
    // moves to the next line after the tag.
    EXPECT_NE(Quillmart("add " + page + " --picture 2 --service paypal --seller s@x.com --id K").out.find(
                  " class=c>\r\n<IMG SRC=\"kite.gif\"></A> Kite"), std::string::npos);  // the old link is modified
    EXPECT_EQ(ReadWhole(page), kPage);  // without --in-place the file stays
}

// Exit code 1 means the tool declined the change, and 2 means bad usage. Here that is a picture
// number past the page's two pictures, a missing picture option, PayPal without a seller, an
// offset alone, and a file that does not exist.
TEST(ButtonCommands, RefusalsAndBadUsage) {
    TempDir dir;
    const std::string page = dir.Write("shop.html", kPage);
    EXPECT_EQ(Quillmart("add " + page + " --picture 1 --id A").code, 1);  // no site directory: refused
    EXPECT_EQ(Quillmart("add " + page + " --picture 9 --id A --site-directory d").code, 2);
    EXPECT_EQ(Quillmart("add " + page + " --id A").code, 2);
    EXPECT_EQ(Quillmart("add " + page + " --picture 1 --service paypal").code, 2);
    EXPECT_EQ(Quillmart("add " + page + " --offset 5:1").code, 2);
    EXPECT_EQ(Quillmart("add " + dir.File("none.html") + " --picture 1").code, 2);
    EXPECT_EQ(Quillmart("remove " + page + " --picture 1").code, 1);  // a plain picture: nothing changes
}

// Each in-place run keeps the page as it was before that run in the next numbered backup,
// ~shop.qmbk0 upwards. So qmbk0 holds the original, qmbk1 holds the page after the add, and qmbk2
// exists after the remove.
TEST(ButtonCommands, InPlaceKeepsNumberedBackups) {
    TempDir dir;
    const std::string page = dir.Write("shop.html", kPage);
    ASSERT_EQ(Quillmart("add " + page + " --picture 1 --page-block --id RB-1 --site-directory shop1 --in-place").code, 0);
    const std::string added = ReadWhole(page);
    EXPECT_NE(added.find("<QuillmartShopCart,RB-1,Red ball>"), std::string::npos);
    EXPECT_EQ(ReadWhole(dir.File("~shop.qmbk0")), kPage);
    ASSERT_EQ(Quillmart("checkout " + page + " --picture 2 --yes --page-block --site-directory shop1 --in-place").code, 0);
    EXPECT_EQ(ReadWhole(dir.File("~shop.qmbk1")), added);
    EXPECT_NE(ReadWhole(page).find("<QuillmartShopCart,ReviewOrder>"), std::string::npos);
    // Removing block 1 takes the item out and brings back the original picture tag with its size.
    ASSERT_EQ(Quillmart("remove " + page + " --block 1 --in-place").code, 0);
    std::string removed = ReadWhole(page);
    EXPECT_EQ(removed.find("RB-1"), std::string::npos);
    EXPECT_NE(removed.find("<IMG SRC=\"ball.gif\" WIDTH=40 HEIGHT=30>"), std::string::npos);
    EXPECT_TRUE(FileExists(dir.File("~shop.qmbk2")));
}

}  // namespace
}  // namespace qm::test
