// The add and checkout exports as a plug-in host calls them: the installed library loaded with
// dlopen, functions found by name, message boxes answered through the hook.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "quillmart/utility.h"
#include "support/library_handle.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace qm::test {
namespace {

using Text = const char*;

// Identifies the caller as a plug-in host does first.
std::string Identify(const LibraryHandle& lib, Text name, Text folder) {
    // Passes version "4.0", an empty fourth text and a null fifth. The caller name given here
    // decides whether later results come back as text or go into the page file.
    return lib.Take(lib.Get<BSTR(Text, Text, Text, Text, Text)>("BstrCallingProgram")(name, folder, "4.0", "", nullptr));
}

using AddModifyFn = BSTR(Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text,
                         Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text,
                         Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text);
using AddShoppingFn = BSTR(Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text,
                           Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text, Text,
                           Text, Text, Text, Text, Text, Text);

class ButtonInterface : public ::testing::Test {
protected:
    // A library that failed to load stops the test at once, with dlerror's message.
    void SetUp() override { ASSERT_TRUE(lib.Loaded()) << dlerror(); }

    // Calls BstrAddShopping for item RB-1 at $5.00 with one dropdown option text. Unused slots are
    // null, and the last four texts are "StayPut", "Fixed", "True" and "2".
    std::string AddToOrder(Text page, Text file) {
        return lib.Take(lib.Get<AddShoppingFn>("BstrAddShopping")(
            "AddToOrder", page, file, "http://www.quillmart.com/", "shop1", "M100", "RB-1", "Red ball", "False",
            "$5.00", "Size", "DESC:Pick|DROPDOWN|||S|M", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, "StayPut", "Fixed", "True", "2"));
    }

    LibraryHandle lib;
    // boxes must stay declared after lib: it is built from lib's QmSetMessageBoxHook export, and
    // members are built in declaration order.
    ScriptedMessageBoxes boxes{lib.Get<void(QmMessageBoxHook, void*)>("QmSetMessageBoxHook")};
    TempDir dir;
};

const char* kPage =
    "<html>\r\n<head><title>Toys</title></head>\r\n<body bgcolor=white>\r\n"
    "<P><QM-SELECTED><IMG SRC=\"ball.gif\"></QM-SELECTED> Red ball</P>\r\n\r\n</body>\r\n</html>\r\n";

// With this caller, the result text comes back in place of the page. It starts at the paragraph
// holding the selection, with the marker tag, and has neither the head nor the end of the body.
// The price arrives without its dollar sign, and the product file name keeps only "toys.html".
TEST_F(ButtonInterface, FrontPageResultsLoseTheHeader) {
    EXPECT_EQ(Identify(lib, "FrontPage 2000", dir.Path().c_str()), "Success");
    std::string page = AddToOrder(kPage, "C:\\web\\toys.html");
    // 36 is 3 characters of "<P>" plus 33 of the marker tag.
    EXPECT_EQ(page.substr(0, 36), "<P><QuillmartShopCart,RB-1,Red ball>");
    EXPECT_EQ(page.find("<head>"), std::string::npos);
    EXPECT_EQ(page.find("</body"), std::string::npos);
    EXPECT_NE(page.find("cgi-bin/dispatch104.pl"), std::string::npos);
    EXPECT_NE(page.find("NAME=\"itemTaxable\"         VALUE=\"0\">"), std::string::npos);
    EXPECT_NE(page.find("NAME=\"itemPrice\"           VALUE=\"5.00\">"), std::string::npos);
    EXPECT_NE(page.find("NAME=\"itemExtend1\"         VALUE=\"NoRepeat\">"), std::string::npos);
    EXPECT_NE(page.find("VALUE=\"toys.html\">"), std::string::npos);

    // A quote in the description must come out as &quot;. The Generator value joins the identified
    // caller name, "_vers" and the version.
    std::string button = lib.Take(lib.Get<AddModifyFn>("BstrAddModifyShopping")(
        "BuyQuillmart", "<IMG SRC=\"ball.gif\">", "toys.html", "http://www.quillmart.com/", "shop1", "M100|x",
        "RB-1", "12\" ruler", "True", "5.00", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "ball.gif", "40", "30", nullptr,
        nullptr, "ReviewCheckout", "Fixed", "False", "1", "", "", "", "Form", nullptr, nullptr));
    EXPECT_NE(button.find("NAME=\"itemDescription\"     VALUE=\"12&quot; ruler\">"), std::string::npos);
    EXPECT_NE(button.find("NAME=\"Generator\"           VALUE=\"FrontPage 2000_vers4.0\">"), std::string::npos);
    // No message box may appear on this path.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// With this caller the results are written to the page file instead, and each write first backs up
// the previous content. ~toys.qmbk0 then holds the original, and ~toys.qmbk1 holds the page after
// the first add.
TEST_F(ButtonInterface, InternetExplorerResultsGoToThePageFileWithBackups) {
    const std::string original = std::string("<html><head></head><body>\r\n") +
                                 "<P><IMG SRC=\"ball.gif\"> Red ball</P>\r\n</body></html>\r\n";
    const std::string file = dir.Write("toys.html", original);
    EXPECT_EQ(Identify(lib, "InternetExplorer", dir.Path().c_str()), "Success");
    const std::string body = "\r\n<P><QM-SELECTED><IMG SRC=\"ball.gif\"></QM-SELECTED> Red ball</P>\r\n";
    // The reply is just "Success", because the page text went to the file.
    EXPECT_EQ(AddToOrder(body.c_str(), file.c_str()), "Success");
    std::string first = ReadWhole(file);
    EXPECT_NE(first.find("<QuillmartShopCart,RB-1,Red ball>"), std::string::npos);
    EXPECT_EQ(ReadWhole(dir.File("~toys.qmbk0")), original);

    auto checkout = lib.Get<BSTR(Text, Text, Text, Text, Text)>("BstrCheckout");
    EXPECT_EQ(lib.Take(checkout(body.c_str(), file.c_str(), "http://www.quillmart.com/", "shop1", "M100")), "Success");
    EXPECT_EQ(ReadWhole(dir.File("~toys.qmbk1")), first);
    EXPECT_NE(ReadWhole(file).find("<QuillmartShopCart,ReviewOrder>"), std::string::npos);

    // A page file that cannot be read is not reported as a success.
    std::string failed = lib.Take(checkout(body.c_str(), dir.File("gone.html").c_str(), "http://q/", "d", "M"));
    EXPECT_EQ(failed.substr(0, 6), "Error|");
}

// AddShopping takes plain records, returns a C string, and returns null when the page text is
// null. Removing shopping from text with no selection marker returns that text unchanged and
// raises exactly one message box.
TEST_F(ButtonInterface, RecordsAndAbsentArguments) {
    Identify(lib, "QuillmartEditor", dir.Path().c_str());
    auto addShopping = lib.Get<const char*(Text, Text, Text, WebSite*, Image*)>("AddShopping");
    WebSite site{"http://q/", "d", "M", "", 0, ""};
    const char* page = "<P><QM-SELECTED><IMG SRC=\"a.gif\"></QM-SELECTED> A</P>";
    const char* result = addShopping("Checkout", page, "p.html", &site, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(std::string(result).find("<QuillmartShopCart,ReviewOrder>"), std::string::npos);
    EXPECT_EQ(addShopping("Checkout", nullptr, "p.html", &site, nullptr), nullptr);
    EXPECT_STREQ(addShopping("RemoveShopping", "<IMG SRC=a.gif>", "p.html", nullptr, nullptr), "<IMG SRC=a.gif>");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
        "No image selected. An image must be selected to remove shopping (Remove)."});

    auto addModify = lib.Get<AddModifyFn>("BstrAddModifyShopping");
    // An all-null call must return an empty string rather than fail.
    BSTR empty = addModify(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(lib.Take(empty), "");
    // SetSpecialCommands returns 1 whether it gets arguments or nulls.
    EXPECT_EQ(lib.Get<int32_t(Text, Text)>("SetSpecialCommands")("M", "&a=1"), 1);
    EXPECT_EQ(lib.Get<int32_t(Text, Text)>("SetSpecialCommands")(nullptr, nullptr), 1);

    // These exports only need to resolve. They are looked up as void() and never called, since
    // that type does not match their signatures.
    for (const char* name : {"BstrAddHypertextShopping", "BstrAddFormShopping", "BstrHypertextCheckout",
                             "BstrAddFormCheckout"})
        EXPECT_NE(lib.Get<void()>(name), nullptr) << name;
    // BstrHypertextCheckout builds a link to shopping.pl from the site, directory and merchant. It
    // adds the buy method, a Generator made of the caller identified at the start of this test
    // plus "4.0", and the file name, then wraps the image text in the link.
    auto hypertextCheckout = lib.Get<BSTR(Text, Text, Text, Text, Text, Text, Text)>("BstrHypertextCheckout");
    EXPECT_EQ(lib.Take(hypertextCheckout("<IMG SRC=c.gif>", "p.html", "http://q/", "d", "M", nullptr, "Checkout")),
              "<A HREF=\"http://q/cgi-bin/shopping.pl?SiteDirectory=d&MerchantID=M&BuyMethod=Checkout"
              "&Generator=QuillmartEditor4.0&ProductFilename=p.html\">\r\n<IMG SRC=c.gif></A>");
}

}  // namespace
}  // namespace qm::test
