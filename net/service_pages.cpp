// The service's pages, the local help and user guide, and the support page from its pattern.
#include "net/service_pages.h"

#include "common/caller.h"
#include "common/service_addresses.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "pattern/pattern_file.h"
#include "platform/data_folder.h"
#include "platform/environment.h"
#include "platform/open_document.h"
#include "quillmart/utility.h"

namespace qm {

namespace {

// The address ends with "ShoppingReturnTo=", so AdminPage's next text, the service home page,
// becomes that parameter's value.
constexpr const char* kAdminPage = "cgi-bin/patternto.pl?shopcart/qmshops/&qms-admin.pat&ShoppingReturnTo=";
constexpr const char* kSignupPage = "cgi-bin/patternto.pl?shopcart/qmshops/&signup.pat&FrontPage=True&Resize=True";

bool Present(const char* text) { return text && *text; }

// Each value that is present is appended as given, in this order: merchant, processing URL, site
// directory. For example, merchant "M1" with no processing URL and site directory "S" appends
// "&MerchantID=M1&SiteDirectory=S".
std::string WithSettings(std::string address, const char* processingURL, const char* siteDirectory,
                         const char* merchantID) {
    if (Present(merchantID)) address += std::string("&MerchantID=") + merchantID;
    if (Present(processingURL)) address += std::string("&ProcessingURL=") + processingURL;
    if (Present(siteDirectory)) address += std::string("&SiteDirectory=") + siteDirectory;
    return address;
}

std::string AdminPage(const char* task) {
    // This builds the web address, the admin pattern, the home page, then "&Task=" and the task
    // name, such as "Setup" or "GetOrders".
    return ServiceWebAddress() + kAdminPage + ServiceHomePage() + "&Task=" + task;
}

// Opens a local page of the program folder, "ie..." for Internet Explorer hosts.
void OpenProgramPage(const char* programPath, const char* page) {
    // Every caller other than Internet Explorer gets the "fp" page.
    std::string prefix = Caller().code == INTERNET_EXPLORER ? "ie" : "fp";
    // A null program path is treated as empty. ProgramFileOrShipped then picks between the program
    // folder's file and the shipped copy.
    platform::OpenDocument(platform::ProgramFileOrShipped(programPath ? programPath : "", prefix + page));
}

}  // namespace

std::string SetupPageAddress(const char* processingURL, const char* siteDirectory, const char* merchantID) {
    return WithSettings(AdminPage("Setup"), processingURL, siteDirectory, merchantID);
}

std::string OrdersPageAddress(const char* processingURL, const char* siteDirectory, const char* merchantID) {
    return WithSettings(AdminPage("GetOrders"), processingURL, siteDirectory, merchantID);
}

std::string NewMerchantIDPageAddress(const char* processingURL, const char* siteDirectory,
                                     const char* merchantID) {
    // The "Demo" test ignores case. A null identifier is passed on, and WithSettings then leaves
    // it out.
    bool demo = merchantID && EqualsNoCase(merchantID, "Demo");
    return WithSettings(ServiceWebAddress() + kSignupPage, processingURL, siteDirectory,
                        demo ? nullptr : merchantID);
}

std::string SetupShoppingCart(const char* processingURL, const char* siteDirectory, const char* merchantID) {
    // The answer text is fixed and does not depend on whether opening the page worked. The same
    // holds for the next four functions.
    platform::OpenDocument(SetupPageAddress(processingURL, siteDirectory, merchantID));
    return "Setup Shopping Cart";
}

std::string GetOrders(const char* processingURL, const char* siteDirectory, const char* merchantID) {
    platform::OpenDocument(OrdersPageAddress(processingURL, siteDirectory, merchantID));
    return "Getting orders";
}

std::string GetMerchantID(const char* processingURL, const char* siteDirectory, const char* merchantID) {
    platform::OpenDocument(NewMerchantIDPageAddress(processingURL, siteDirectory, merchantID));
    return "New Merchant ID";
}

std::string Help(const char* programPath) {
    OpenProgramPage(programPath, "Help.html");
    return "Showing help";
}

std::string UsersGuide(const char* programPath) {
    OpenProgramPage(programPath, "UserGuide.html");
    return "User Guide";
}

bool ShowPatternPage(const std::string& patternName, const std::string& outputName, int width,
                     int height, NameValueList& variables, const char* siteDirectory,
                     const char* serverPath, const std::string& programPath) {
    Set(variables, "SiteDirectory", siteDirectory);
    // One server path is given to the pattern under all four of these names.
    for (const char* name : {"ServerPath", "SERVER_PATH", "SECURE_SERVER_PATH", "SAME_SERVER_PATH"})
        Set(variables, name, serverPath);
    // If either size is 0 or less, any "Width" and "Height" already in the list stay as they were.
    if (width > 0 && height > 0) {
        Set(variables, "Width", std::to_string(width).c_str());
        Set(variables, "Height", std::to_string(height).c_str());
    }
    // The output is always written to the program folder, even when the pattern itself comes from
    // the shipped copy.
    std::string output = platform::JoinPath(programPath, outputName);
    std::string pattern = platform::ProgramFileOrShipped(programPath, patternName);
    // The list is made current only for the pattern processing and reset to none right after it.
    SetCurrentList(&variables);
    PatternOutcome outcome = ProcessPatternFile(pattern, output, variables);
    SetCurrentList(nullptr);
    WriteTraceF("net-pages ShowPatternPage, pattern %s, output %s, written %d %s.", pattern.c_str(),
                output.c_str(), outcome.written, outcome.error.c_str());
    // When the pattern wrote nothing, no page is opened.
    if (!outcome.written) return false;
    platform::OpenDocument(output);
    return true;
}

}  // namespace qm
