// The merchant-service exports of the installed library, as a host calls them: sign-up
// through the fake web server, the support upload to a real FTP server with the support page
// built from the shipped pattern, and the shipped help pages.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dialog_host.h"
#include "support/library_handle.h"
#include "support/local_server.h"
#include "support/message_boxes.h"
#include "support/opened_documents.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using test::ScopedEnv;

// The fixture works through the installed library's exported functions, not the linked code. SetUp
// requires the library to load and registers the calling program as QuillmartEditor in the
// temporary program folder. Take yields the text of each returned string.
class ServicesInterface : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library_.Loaded());
        auto calling = library_.Get<decltype(&BstrCallingProgram)>("BstrCallingProgram");
        // This registration is why the sign-up target below carries EditProgram=QuillmartEditor.
        library_.Take(calling("QuillmartEditor", program_.Path().c_str(), "4.1", "Linux", nullptr));
    }
    // The shipped files beside the installed library.
    std::string Shipped(const std::string& name) const {
        // The path goes two levels up from the library file. For a library at P/lib/L, this gives
        // P/share/quillmart/name.
        return (std::filesystem::path(QM_STAGE_LIB).parent_path().parent_path() / "share" / "quillmart" / name).string();
    }

    ScopedEnv connectTimeout_{"QUILLMART_CONNECT_TIMEOUT", "2"};
    ScopedEnv transferTimeout_{"QUILLMART_TRANSFER_TIMEOUT", "3"};
    test::TempDir program_;
    test::LibraryHandle library_;
    // Collects the addresses handed to the document opener, so tests can check what was shown.
    test::OpenedDocuments opened_;
};

// Six export calls make three requests. The invalid address, PayPal without registration, and the
// all-null ProgramStart answer without a request, which puts the PayPal sign-up at index 1.
TEST_F(ServicesInterface, SignUpAndSwitchThroughTheExports) {
    test::FakeWebServer server({{"online-get-ids.pat", "Success| M7|http://m7/|"},
                                {"online-signup.pat", "Success|PayPal registered|"},
                                {"online-get-cart-info.pat", "Success|M7|info|"}});
    ScopedEnv address("QUILLMART_SERVER", server.Address());
    auto getID = library_.Get<decltype(&BstrGetQuillmartID)>("BstrGetQuillmartID");
    auto switchCart = library_.Get<decltype(&BstrSwitchCart)>("BstrSwitchCart");
    auto cartInfo = library_.Get<decltype(&BstrGetQuillmartCartInfo)>("BstrGetQuillmartCartInfo");
    auto programStart = library_.Get<decltype(&BstrProgramStart)>("BstrProgramStart");
    // The blank after the bar in "| M7" is dropped on the way through the export.
    EXPECT_EQ(library_.Take(getID("m@shop.example")), "Success|M7|http://m7/|");
    EXPECT_EQ(library_.Take(getID("not-an-address")), "Error|Not valid e-mail address|");
    EXPECT_EQ(library_.Take(switchCart("PayPal", "m@shop.example", "False", nullptr)), "Success|");
    EXPECT_EQ(library_.Take(switchCart("PayPal", "m@shop.example", "True", nullptr)), "Success|PayPal registered|");
    EXPECT_EQ(library_.Take(cartInfo("M7")), "Success|M7|info|");
    EXPECT_EQ(library_.Take(programStart(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)), "Success");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].target, "/cgi-bin/patternto.pl?shopcart/qmshops/&online-signup.pat&Task=Setup"
                                  "&MerchantEmail=m@shop.example&EditProgram=QuillmartEditor&CartName=PayPal");
}

// The program folder holds no pattern: the shipped one fills the page, written into the
// program folder; the upload dialog runs through the host's dialog hook.
TEST_F(ServicesInterface, TechnicalSupportUploadsAndShowsTheShippedPattern) {
    // root is the FTP account's folder; site holds the page's file name.
    test::TempDir root, site;
    test::LocalServer ftp({"ftp", "--root", root.Path()});
    ScopedEnv address("QUILLMART_FTP_SERVER", ftp.Address());
    test::ScriptedMessageBoxes boxes(library_.Get<decltype(&QmSetMessageBoxHook)>("QmSetMessageBoxHook"));
    test::ScriptedDialogs dialogs(library_.Get<decltype(&QmSetDialogHook)>("QmSetDialogHook"));
    auto support = library_.Get<decltype(&BstrTechnicalSupport)>("BstrTechnicalSupport");
    std::string file = site.File("index.html");
    // The page text is uploaded under the merchant identifier and the file's base name, alongside
    // an information file. The null settings argument still yields an upload.
    EXPECT_EQ(library_.Take(support(program_.Path().c_str(), "http://shop.example/", "dir", "M9", "<HTML>page</HTML>",
                                    file.c_str(), nullptr, "Quillmart")),
              "Showing technical support");
    EXPECT_EQ(test::ReadWhole(root.File("M9-index.html")), "<HTML>page</HTML>");
    EXPECT_TRUE(test::FileExists(root.File("M9-info.txt")));
    EXPECT_EQ(dialogs.Log().front(), "FtpPut");
    std::string output = program_.File("fpTechnicalSupport.html");
    EXPECT_EQ(opened_.Addresses(), std::vector<std::string>{output});
    std::string page = test::ReadWhole(output);
    EXPECT_NE(page.find("The page <B>index.html</B> was sent"), std::string::npos);
    EXPECT_NE(page.find("<TD>M9</TD>"), std::string::npos);
    // No "<!!" left means every variable marker in the pattern was filled.
    EXPECT_EQ(page.find("<!!"), std::string::npos);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The server port 9 is only written into the addresses; opening a page contacts nothing. With no
// pages in the program folder, help and the guide open the shipped fp files.
TEST_F(ServicesInterface, PagesOpenThroughTheOpener) {
    auto help = library_.Get<decltype(&BstrHelp)>("BstrHelp");
    auto guide = library_.Get<decltype(&BstrUsersGuide)>("BstrUsersGuide");
    auto setup = library_.Get<decltype(&SetupShoppingCart)>("SetupShoppingCart");
    auto orders = library_.Get<decltype(&BstrGetOrders)>("BstrGetOrders");
    ScopedEnv address("QUILLMART_SERVER", "127.0.0.1:9");
    EXPECT_EQ(library_.Take(help(program_.Path().c_str())), "Showing help");
    EXPECT_EQ(library_.Take(guide(nullptr)), "User Guide");
    // This export returns a plain C string, so it is compared directly instead of going through
    // Take.
    EXPECT_STREQ(setup(nullptr, nullptr, "M9"), "Setup Shopping Cart");
    EXPECT_EQ(library_.Take(orders("http://s/", nullptr, nullptr)), "Getting orders");
    // Null arguments leave their query values out. Setup carries only MerchantID, and orders
    // carries only ProcessingURL.
    const std::string admin = "http://127.0.0.1:9/cgi-bin/patternto.pl?shopcart/qmshops/&qms-admin.pat"
                              "&ShoppingReturnTo=http://127.0.0.1:9/";
    EXPECT_EQ(opened_.Addresses(), (std::vector<std::string>{
        Shipped("fpHelp.html"), Shipped("fpUserGuide.html"), admin + "&Task=Setup&MerchantID=M9",
        admin + "&Task=GetOrders&ProcessingURL=http://s/"}));
    EXPECT_TRUE(test::FileExists(Shipped("ieHelp.html")) && test::FileExists(Shipped("ieUserGuide.html")));
}

// A host that opens documents itself gets every address; the opener program is not run.
TEST_F(ServicesInterface, AnOpenDocumentHookReceivesTheAddresses) {
    // The hook gets back the context pointer passed at registration and records each address in
    // it.
    struct Recorder {
        std::vector<std::string> addresses;
        static int Open(void* context, const char* address) {
            static_cast<Recorder*>(context)->addresses.push_back(address);
            return 42;
        }
    } recorder;
    auto setHook = library_.Get<decltype(&QmSetOpenDocumentHook)>("QmSetOpenDocumentHook");
    auto newID = library_.Get<decltype(&BstrGetMerchantID)>("BstrGetMerchantID");
    ScopedEnv address("QUILLMART_SERVER", "127.0.0.1:9");
    setHook(&Recorder::Open, &recorder);
    EXPECT_EQ(library_.Take(newID(nullptr, nullptr, "Demo")), "New Merchant ID");
    // The hook is cleared before the recorder goes out of scope, so no later open reaches it.
    setHook(nullptr, nullptr);
    // The "Demo" identifier and the null URL and folder leave the sign-up address with only its
    // fixed values.
    EXPECT_EQ(recorder.addresses, std::vector<std::string>{
        "http://127.0.0.1:9/cgi-bin/patternto.pl?shopcart/qmshops/&signup.pat&FrontPage=True&Resize=True"});
    EXPECT_TRUE(opened_.Addresses().empty());
}

}  // namespace
}  // namespace qm
