// The installed library as a host loads it: caller registration, tracing and the export list.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "support/library_handle.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using CallingProgramFn = BSTR (*)(const char*, const char*, const char*, const char*, const char*);
using TraceModeFn = BSTR (*)();

// Every export the library may ever have: the catalogue and the platform functions.
const std::set<std::string> kAllowedExports = {
    "BstrCallingProgram", "BstrTraceMode", "AddShopping", "BstrAddShopping",
    "BstrAddModifyShopping", "BstrAddHypertextShopping", "BstrAddFormShopping",
    "SetSpecialCommands", "BstrCheckout", "BstrHypertextCheckout", "BstrAddFormCheckout",
    "BstrGetShoppingData", "BstrGetHypertextData", "BstrDetermineButtonType",
    "BstrLearnCustomTags", "BstrConvertFormData", "BstrCheckData", "BstrConvertToHypertext",
    "BstrCleanUpData", "BstrProgramStart", "BstrSwitchCart", "BstrGetQuillmartCartInfo",
    "BstrGetQuillmartID", "BstrGetMerchantID", "SetupShoppingCart", "BstrSetupShoppingCart",
    "BstrGetOrders", "BstrTechnicalSupport", "BstrUploadRegistryData", "FtpPutDlgProc",
    "BstrHelp", "BstrUsersGuide", "BstrValidateRegistry", "QuillmartEditor",
    "BstrQuillmartEditor", "QuillmartEditorStart", "QuillmartEditorResults",
    "QuillmartEditorCancel", "ButtonEditDlgProc", "GetLatestButton", "BstrGetEditorName",
    "BstrGetButtonFunction", "BstrGetButtonFilename", "BstrGetButtonData", "UpdateButtonData",
    "CloseButton", "GetButtonDataFromClipboard", "SetGetClipboardMode", "BstrGetClipboardMode",
    // platform functions and hooks
    "SysAllocStringByteLen", "SysFreeString", "SysStringByteLen", "QmSetMessageBoxHook",
    "QmSetClipboardHook", "QmSetDialogHook", "QmSetOpenDocumentHook",
};

std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
    std::string command = "nm -D --defined-only '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    if (!pipe) return names;
    char line[1024];
    while (fgets(line, sizeof line, pipe.get())) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) names.insert(name);
    }
    return names;
}

TEST(LibraryExports, OnlyCatalogueNamesAndPlatformFunctions) {
    std::set<std::string> exported = DefinedDynamicSymbols(QM_STAGE_LIB);
    ASSERT_FALSE(exported.empty());
    for (const std::string& name : exported) EXPECT_TRUE(kAllowedExports.count(name)) << name;
    for (const char* built : {"BstrCallingProgram", "BstrTraceMode", "SysAllocStringByteLen",
                              "SysFreeString", "SysStringByteLen", "QmSetMessageBoxHook"})
        EXPECT_TRUE(exported.count(built)) << built;
}

TEST(CallerRegistration, ReturnsSuccessForEveryCaller) {
    test::LibraryHandle library;
    ASSERT_TRUE(library.Loaded());
    auto calling = library.Get<CallingProgramFn>("BstrCallingProgram");
    auto traceMode = library.Get<TraceModeFn>("BstrTraceMode");
    EXPECT_EQ(library.Take(traceMode()), "Success");
    EXPECT_EQ(library.Take(calling("FrontPage 2000", "/nonexistent/dir", "4.0", "Linux", nullptr)),
              "Success");
    EXPECT_EQ(library.Take(calling(nullptr, nullptr, nullptr, nullptr, nullptr)), "Success");
    std::string huge(100000, 'x');
    EXPECT_EQ(library.Take(calling(huge.c_str(), huge.c_str(), huge.c_str(), huge.c_str(), huge.c_str())),
              "Success");
}

// The trace shows which code a name gives and where the trace goes.
TEST(CallerRegistration, CodesAndTracePathAsTheTraceShowsThem) {
    test::TempDir first, second;
    test::LibraryHandle library;
    ASSERT_TRUE(library.Loaded());
    auto calling = library.Get<CallingProgramFn>("BstrCallingProgram");
    library.Take(library.Get<TraceModeFn>("BstrTraceMode")());
    first.Write("trace.log", "from an earlier session\r\n");
    library.Take(calling("FrontPage 2000", first.Path().c_str(), "", "", ""));
    library.Take(calling("frontpage 2000", second.Path().c_str(), "", "", ""));
    library.Take(calling("InternetExplorer", second.Path().c_str(), "", "", ""));
    library.Take(calling("Somebody", second.Path().c_str(), "", "", ""));

    EXPECT_FALSE(test::FileExists(second.File("trace.log")));  // only the first call moves it
    std::string trace = test::ReadWhole(first.File("trace.log"));
    EXPECT_EQ(trace.find("from an earlier session"), std::string::npos);  // a fresh log
    EXPECT_NE(trace.find("pCallingProgram FrontPage 2000, nCallingProgram 1,"), std::string::npos);
    EXPECT_NE(trace.find("pCallingProgram frontpage 2000, nCallingProgram 1,"), std::string::npos);
    EXPECT_NE(trace.find("pCallingProgram InternetExplorer, nCallingProgram 2,"), std::string::npos);
    EXPECT_NE(trace.find("pCallingProgram Somebody, nCallingProgram 2,"), std::string::npos);
}

}  // namespace
}  // namespace qm
