// Technical support against a real FTP server: the upload record's files and contents, the
// merchant information, the upload dialog's steps with and without a dialog host, refused
// uploads, the support page, and the service pages opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/caller.h"
#include "common/settings_snapshot.h"
#include "platform/trace.h"
#include "engine/page/page_convert.h"
#include "net/internet_transfer.h"
#include "net/service_pages.h"
#include "net/support_upload.h"
#include "platform/open_document.h"
#include "support/dialog_host.h"
#include "support/local_server.h"
#include "support/message_boxes.h"
#include "support/opened_documents.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using test::LocalServer;
using test::ReadWhole;
using test::ScopedEnv;

// This is the settings text for the one entry SetUp adds. MerchantInformation appends it last, and
// UploadRegistryData sends it as RegistryData.
constexpr const char* kTable = "\r\nHKEY_LOCAL_MACHINE SOFTWARE\\Quillmart\\FP\r\nCart: PayPal";
constexpr const char* kPage = "<HTML><QuillmartShopCart A><QuillmartShopCart B><quillmartshopcart></HTML>\r\n";

// The fixture clears network, caller and settings state on both sides of each test. It sets a
// FrontPage caller with version 4.1 and "Linux 6". It places the shipped support pattern in the
// program folder.
class SupportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNet();
        ResetCaller();
        ResetSettingsSnapshot();
        Caller().code = FRONT_PAGE;
        Caller().pluginVersion = "4.1";
        Caller().windowsVersion = "Linux 6";
        SettingsSnapshot().entries.push_back({"HKEY_LOCAL_MACHINE", "SOFTWARE\\Quillmart\\FP", kTable});
        // With the pattern in the program folder, the support page is built from this copy.
        std::filesystem::copy_file(std::string(QM_SHARE_DIR) + "/fpTechnicalSupport.pat",
                                   program_.File("fpTechnicalSupport.pat"));
    }
    void TearDown() override {
        ResetNet();
        ResetCaller();
        ResetSettingsSnapshot();
    }
    std::string Remote(const std::string& name) const { return root_.File(name); }
    // Names are sorted so comparisons do not depend on directory order.
    std::vector<std::string> RemoteNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The settings list has an empty pair and a name without "=", to test how both are written
    // into the merchant information.
    std::string Support(const char* fileName, const char* cart = "Quillmart", const char* page = kPage) {
        return TechnicalSupport(program_.Path().c_str(), "http://shop.example/", "shopdir", "M42", page,
                                fileName, "DefaultQuantity=1&Taxable=True&&Odd", cart);
    }

    ScopedEnv connectTimeout_{"QUILLMART_CONNECT_TIMEOUT", "2"};
    ScopedEnv transferTimeout_{"QUILLMART_TRANSFER_TIMEOUT", "3"};
    test::TempDir root_, program_, site_;
    test::OpenedDocuments opened_;
    test::ScriptedMessageBoxes boxes_;
};

TEST_F(SupportTest, MerchantInformationText) {
    // Trace of "A=1&B=x=y&&C": A becomes "A: 1", B splits at its first "=" into "B: x=y", the
    // empty pair is skipped, and C becomes "C: ". Each line is preceded by "\r\n", and kTable
    // supplies its own leading "\r\n".
    EXPECT_EQ(MerchantInformation("M42", "http://shop.example/", "shopdir", "/opt/qm", "A=1&B=x=y&&C"),
              std::string("Mercahnt ID: M42\r\nProcessing URL: http://shop.example/\r\nSite Directory: shopdir"
                          "\r\nPlugin Version: 4.1\r\nWindows Version: Linux 6\r\nPC Program Path: /opt/qm"
                          "\r\nA: 1\r\nB: x=y\r\nC: ") + kTable);
}

// Cleaning up a page and agreeing to send it: the repaired page reaches the support account
// under the merchant identifier the page carries.
TEST_F(SupportTest, CleanUpSendsTheRepairedPageWhenAsked) {
    // The identifier M9 comes from the page's hidden MerchantID field, not from any argument.
    // Setting programPath lets the support page be written to the program folder.
    LocalServer ftp({"ftp", "--root", root_.Path()});
    ScopedEnv server("QUILLMART_FTP_SERVER", ftp.Address());
    Caller().programPath = program_.Path();
    const std::string page =
        "<QuillmartShopCart,A1,Ball><FORM ACTION=\"http://shop.example/cgi-bin/x\">"
        "<INPUT TYPE=HIDDEN NAME=\"MerchantID\" VALUE=\"M9\"><INPUT TYPE=IMAGE SRC=\"a.gif\">"
        "</QuillmartShopCart></QM-SELECTED>";
    std::string file = site_.Write("shop.html", page);
    // The queued IDYES answers the question asking whether to submit the page.
    boxes_.Queue({IDYES});
    std::string repaired = CleanUpData(page, file.c_str());
    EXPECT_EQ(repaired.find("</QM-SELECTED>"), std::string::npos);
    EXPECT_EQ(boxes_.Boxes().at(0).text,
              "Do you want to submit your file before and after clean up to technical support?");
    EXPECT_EQ(ReadWhole(Remote("M9-shop.html")), repaired);
    EXPECT_EQ(ReadWhole(Remote("M9-shop.html.bak")), page);  // the page before clean-up
    EXPECT_TRUE(std::filesystem::exists(program_.File("fpTechnicalSupport.html")));
}

// The whole support request: every file of the record on the FTP account, the support page
// with every variable filled, and the page opened.
TEST_F(SupportTest, UploadsTheRecordAndShowsTheSupportPage) {
    LocalServer ftp({"ftp", "--root", root_.Path()});
    ScopedEnv server("QUILLMART_FTP_SERVER", ftp.Address());
    program_.Write("setup.lst", "setup list\r\n");
    // The embedded NUL byte checks that the backup is sent byte for byte, not as a C string.
    site_.Write("shop page.html.bak", std::string("old\0page", 8));
    test::ScriptedDialogs dialogs;
    std::string file = "file:///" + site_.File("shop page.html");
    EXPECT_EQ(Support(file.c_str()), "Showing technical support");
    EXPECT_EQ(RemoteNames(), (std::vector<std::string>{"M42-info.txt", "M42-setup-lst.txt",
                                                        "M42-shop page.html", "M42-shop page.html.bak"}));
    EXPECT_EQ(ReadWhole(Remote("M42-setup-lst.txt")), "setup list\r\n");
    EXPECT_EQ(ReadWhole(Remote("M42-shop page.html")), kPage);
    EXPECT_EQ(ReadWhole(Remote("M42-shop page.html.bak")), std::string("old\0page", 8));
    EXPECT_EQ(ReadWhole(Remote("M42-info.txt")),
              MerchantInformation("M42", "http://shop.example/", "shopdir", program_.Path().c_str(),
                                  "DefaultQuantity=1&Taxable=True&&Odd"));
    // Item 1001 is the step's heading and 1002 its detail. Each upload sets both, and the last
    // pair marks the end.
    EXPECT_EQ(dialogs.Log(), (std::vector<std::string>{
        "FtpPut", "1001: Connecting to Quillmart", "1002: This could take several minutes",
        "1001: Uploading shopping cart settings", "1002: ", "1001: Uploading ", "1002: HTML Data",
        "1001: Uploading ", "1002: Mercant Information", "1001: Uploading is complete", "1002: "}));
    EXPECT_EQ(dialogs.LastResult(), 0);
    EXPECT_TRUE(boxes_.Boxes().empty());

    std::string output = program_.File("fpTechnicalSupport.html");
    EXPECT_EQ(opened_.Addresses(), std::vector<std::string>{output});
    std::string page = ReadWhole(output);
    EXPECT_EQ(page.find("<!!"), std::string::npos);
    // The calling program appears by its display name for FRONT_PAGE. The processing script
    // address is the processing URL plus cgi-bin/shopping.pl.
    for (const char* shown : {"The page <B>shop page.html</B> was sent", "merchant information and settings",
                              "<TD>M42</TD>", "<TD>http://shop.example/</TD>", "<TD>shopdir</TD>",
                              "<TD>http://shop.example/cgi-bin/shopping.pl</TD>", "<TD>4.1</TD>",
                              "<TD>FrontPage 2000</TD>", "<TD>2</TD>"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    EXPECT_NE(page.find("<TD>" + program_.Path() + "</TD>"), std::string::npos);
    EXPECT_EQ(Net().ftpHandle, 0u);  // the connection is closed
}

// An "unsaved:" name uploads the page as "<ID>.html". With no setup list or backup, only the page
// and the information file go up. The empty cart name is not refused.
TEST_F(SupportTest, AnUnsavedPageIsUploadedUnderTheMerchantIdentifier) {
    LocalServer ftp({"ftp", "--root", root_.Path()});
    ScopedEnv server("QUILLMART_FTP_SERVER", ftp.Address());
    test::ScriptedDialogs dialogs;
    Caller().code = INTERNET_EXPLORER;
    Support("unsaved:Untitled 1", "", "<HTML>no cart</HTML>");
    EXPECT_EQ(RemoteNames(), (std::vector<std::string>{"M42-info.txt", "M42.html"}));
    EXPECT_EQ(ReadWhole(Remote("M42.html")), "<HTML>no cart</HTML>");
    NameValueList& variables = Net().supportVariables;
    EXPECT_STREQ(Find(variables, "UnsavedFile"), "True");
    EXPECT_EQ(Find(variables, "HtmlFileUploaded"), nullptr);
    EXPECT_EQ(Find(variables, "ShoppingCartButtons"), nullptr);
    EXPECT_STREQ(Find(variables, "CallingProgram"), "Internet Explorer");
    std::string page = ReadWhole(program_.File("fpTechnicalSupport.html"));
    EXPECT_NE(page.find("has not been saved yet"), std::string::npos);
    EXPECT_NE(page.find("<TD>none</TD>"), std::string::npos);
}

// A cart other than the hosted one gets one message box and the usual answer, but no dialog,
// upload or opened page.
TEST_F(SupportTest, OtherCartsGetTheRefusalAndNoUpload) {
    LocalServer ftp({"ftp", "--root", root_.Path()});
    ScopedEnv server("QUILLMART_FTP_SERVER", ftp.Address());
    test::ScriptedDialogs dialogs;
    EXPECT_EQ(Support("page.html", "PayPal"), "Showing technical support");
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].text, "Technical support is only available when using Quillmart shopping cart.");
    EXPECT_EQ(boxes_.Boxes()[0].caption, "Quillmart Utility DLL");
    EXPECT_TRUE(dialogs.Log().empty());
    EXPECT_TRUE(RemoteNames().empty());
    EXPECT_TRUE(opened_.Addresses().empty());
}

// A server that refuses every file: one message per local file, and the dialog still runs
// to its end.
TEST_F(SupportTest, RefusedUploadsShowOneMessagePerFileAndTheDialogGoesOn) {
    // The two messages name only local files, setup.lst and the backup. The page text and the
    // information text are refused without a message.
    LocalServer ftp({"ftp", "--root", root_.Path(), "--read-only"});
    ScopedEnv server("QUILLMART_FTP_SERVER", ftp.Address());
    program_.Write("setup.lst", "setup");
    site_.Write("page.html.bak", "old");
    test::ScriptedDialogs dialogs;
    Support(site_.File("page.html").c_str());
    EXPECT_EQ(boxes_.Texts(), (std::vector<std::string>{
        "Failed to upload " + program_.File("setup.lst") + " to M42-setup-lst.txt.",
        "Failed to upload " + site_.File("page.html.bak") + " to M42-page.html.bak."}));
    EXPECT_EQ(dialogs.Log().back(), "1002: ");
    EXPECT_EQ(dialogs.Log()[dialogs.Log().size() - 2], "1001: Uploading is complete");
    EXPECT_TRUE(RemoteNames().empty());
}

// Cancel ends the dialog at once; nothing is sent and no connection stays open.
TEST_F(SupportTest, CancelEndsTheUploadDialog) {
    LocalServer ftp({"ftp", "--root", root_.Path()});
    ScopedEnv server("QUILLMART_FTP_SERVER", ftp.Address());
    test::ScriptedDialogs dialogs;
    // The scripted dialog host cancels as soon as the dialog starts.
    dialogs.CancelAtOnce();
    Support("page.html");
    EXPECT_EQ(dialogs.LastResult(), 0);
    EXPECT_TRUE(RemoteNames().empty());
    EXPECT_EQ(Net().ftpHandle, 0u);
}

// Without a dialog host the steps run without a window and their texts go to the trace;
// without a server every transfer fails and the run still ends.
TEST_F(SupportTest, WithoutAHostTheStepsRunWindowlessIntoTheTrace) {
    // No ScriptedDialogs is created here, so there is no dialog host.
    test::TempDir traceDir;
    LibraryTrace().path = traceDir.File("trace.log");
    LibraryTrace().on = true;
    LibraryTrace().firstCall = false;
    ScopedEnv server("QUILLMART_FTP_SERVER", "127.0.0.1:" + std::to_string(test::ClosedPort()));
    site_.Write("page.html.bak", "old");
    Support(site_.File("page.html").c_str());
    ResetLibraryTrace();
    std::string trace = ReadWhole(traceDir.File("trace.log"));
    size_t at = 0;
    // Each line is searched from where the last one was found, so the trace must hold them in this
    // order.
    for (const char* line : {"item 1001: Connecting to Quillmart.", "item 1002: This could take several minutes.",
                             "item 1001: Uploading shopping cart settings.", "item 1002: HTML Data.",
                             "item 1002: Mercant Information.", "item 1001: Uploading is complete.",
                             "platform dialog FtpPut closed, result 0."}) {
        at = trace.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
    // With nothing listening, the only local file here, the backup, gives the only message.
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Failed to upload " + site_.File("page.html.bak") +
                                                       " to M42-page.html.bak."});
}

TEST_F(SupportTest, RegistryDataIsUploadedWhole) {
    LocalServer ftp({"ftp", "--root", root_.Path()});
    ScopedEnv server("QUILLMART_FTP_SERVER", ftp.Address());
    // This text is over 9000 characters, well past the 8191-character cut checked below.
    std::string longText = "\r\nHKEY_LOCAL_MACHINE SOFTWARE\\Quillmart\\FrontPageAddin\r\nBig: " + std::string(9000, 'x');
    EXPECT_EQ(UploadRegistryData(), "Success");
    EXPECT_EQ(ReadWhole(Remote("RegistryData")), kTable);
    SettingsSnapshot().entries.push_back({"HKEY_LOCAL_MACHINE", "SOFTWARE\\Quillmart\\FrontPageAddin", longText});
    EXPECT_EQ(UploadRegistryData(), "Success");
    // The uploaded settings text is the snapshot's entries in order, cut to its first 8191
    // characters.
    EXPECT_EQ(ReadWhole(Remote("RegistryData")), (kTable + longText).substr(0, 8191));
}

TEST_F(SupportTest, ServicePagesOpenAtTheirAddresses) {
    // Every service address is built from QUILLMART_SERVER. The admin pages also carry
    // ShoppingReturnTo, the server's root.
    ScopedEnv server("QUILLMART_SERVER", "127.0.0.1:8123");
    const std::string admin = "http://127.0.0.1:8123/cgi-bin/patternto.pl?shopcart/qmshops/&qms-admin.pat"
                              "&ShoppingReturnTo=http://127.0.0.1:8123/";
    const std::string signup = "http://127.0.0.1:8123/cgi-bin/patternto.pl?shopcart/qmshops/&signup.pat"
                               "&FrontPage=True&Resize=True";
    EXPECT_EQ(SetupShoppingCart("http://s/", "dir", "M42"), "Setup Shopping Cart");
    EXPECT_EQ(GetOrders(nullptr, "", "M42"), "Getting orders");
    EXPECT_EQ(GetMerchantID("http://s/", "dir", "M42"), "New Merchant ID");
    EXPECT_EQ(GetMerchantID("http://s/", nullptr, "dEMO"), "New Merchant ID");
    // Null and empty arguments are left out. GetOrders with a null URL and empty folder carries
    // only MerchantID. The "dEMO" identifier is omitted from the sign-up, and so is the null
    // folder.
    EXPECT_EQ(opened_.Addresses(), (std::vector<std::string>{
        admin + "&Task=Setup&MerchantID=M42&ProcessingURL=http://s/&SiteDirectory=dir",
        admin + "&Task=GetOrders&MerchantID=M42",
        signup + "&MerchantID=M42&ProcessingURL=http://s/&SiteDirectory=dir",
        signup + "&ProcessingURL=http://s/"}));
}

// The FrontPage caller opens the fp pages and the Internet Explorer caller the ie ones. A trailing
// "/" on the folder gives the same file path.
TEST_F(SupportTest, HelpAndUserGuideByCallingProgram) {
    program_.Write("fpHelp.html", "fp"), program_.Write("ieHelp.html", "ie");
    program_.Write("fpUserGuide.html", "fp"), program_.Write("ieUserGuide.html", "ie");
    EXPECT_EQ(Help(program_.Path().c_str()), "Showing help");
    EXPECT_EQ(UsersGuide((program_.Path() + "/").c_str()), "User Guide");
    Caller().code = INTERNET_EXPLORER;
    Help(program_.Path().c_str());
    UsersGuide(program_.Path().c_str());
    EXPECT_EQ(opened_.Addresses(), (std::vector<std::string>{
        program_.File("fpHelp.html"), program_.File("fpUserGuide.html"), program_.File("ieHelp.html"),
        program_.File("ieUserGuide.html")}));
}

// Only the existing file is recorded as opened. A missing file and a missing folder are reported
// with different codes before anything is opened.
TEST(OpenDocument, FailuresAnswerTheWindowsCodes) {
    test::OpenedDocuments opened;
    test::TempDir dir;
    std::string file = dir.Write("page.html", "x");
    EXPECT_EQ(platform::OpenDocument(file), platform::kOpenDone);
    EXPECT_EQ(platform::OpenDocument(dir.File("missing.html")), platform::kOpenFileNotFound);
    EXPECT_EQ(platform::OpenDocument(dir.File("no/such/page.html")), platform::kOpenPathNotFound);
    EXPECT_EQ(opened.Addresses(), std::vector<std::string>{file});
    {
        // Making the opener exit with 4 is reported as access denied. The block ends the setting
        // before the next cases.
        ScopedEnv failing("QM_OPEN_EXIT", "4");
        EXPECT_EQ(platform::OpenDocument("http://a.example/"), platform::kOpenAccessDenied);
    }
    // A missing opener program is reported as file not found. An existing file that cannot run is
    // reported as access denied.
    ScopedEnv missingOpener("QUILLMART_OPEN", dir.File("no-opener"));
    EXPECT_EQ(platform::OpenDocument("http://a.example/"), platform::kOpenFileNotFound);
    ScopedEnv notProgram("QUILLMART_OPEN", file);  // not executable
    EXPECT_EQ(platform::OpenDocument("http://a.example/"), platform::kOpenAccessDenied);
}

}  // namespace
}  // namespace qm
