// The installed library as a host loads it: its exported names against the catalogue, the
// caller identification conventions and the stored-settings snapshot.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "quillmart/utility.h"
#include "support/library_handle.h"
#include "support/message_boxes.h"
#include "support/temp_registry.h"

namespace qm {
namespace {

// Every export of the catalogue, built or not yet.
const std::set<std::string> kCatalogue = {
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
    "CloseButton", "GetButtonDataFromClipboard", "SetGetClipboardMode", "BstrGetClipboardMode"};
// Our own additions beside the catalogue: the string functions and the hooks.
const std::set<std::string> kPlatformExports = {"SysAllocStringByteLen", "SysFreeString",
                                                "SysStringByteLen", "QmSetMessageBoxHook",
                                                "QmSetDialogHook", "QmSetOpenDocumentHook",
                                                "QmSetClipboardHook", "QmCreateMessageWindow",
                                                "QmWaitMessage", "QmDestroyMessageWindow",
                                                "QmMessageWindowFd", "QmPostMessage",
                                                "QmSetForegroundWindow"};
// The names the library is linked to export: its version script lists the exports built so far.
std::vector<std::string> BuiltExports() {
    // Reads the version script under QM_SOURCE_DIR. Names are taken only between the line
    // containing "global:" and the first line containing "local:". Each name is the text from the
    // first non-blank character up to ';'. A missing file gives an empty list, which the test
    // rejects.
    std::vector<std::string> names;
    std::ifstream map(std::string(QM_SOURCE_DIR) + "/library/exports.map");
    std::string line;
    bool global = false;
    while (std::getline(map, line)) {
        if (line.find("global:") != std::string::npos) { global = true; continue; }
        if (line.find("local:") != std::string::npos) break;
        size_t start = line.find_first_not_of(" \t");
        size_t end = line.find(';');
        // The end > start check drops a line whose first non-blank character is ';'.
        if (global && start != std::string::npos && end != std::string::npos && end > start)
            names.push_back(line.substr(start, end - start));
    }
    return names;
}

class LibraryInterface : public ::testing::Test {
protected:
    // Switches into a fresh work folder so that the library's default trace file is written there.
    // The old directory is kept for TearDown to return to.
    void SetUp() override {
        ASSERT_TRUE(lib.Loaded()) << dlerror();
        // getcwd returns its buffer on success, so this also checks that the path fits in 4096
        // bytes.
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(work.Path().c_str()), 0);  // the library's default "trace.log" lands here
    }
    void TearDown() override { ASSERT_EQ(chdir(previous), 0); }

    test::TempRegistry registry;
    test::TempDir work;
    test::LibraryHandle lib;
    char previous[4096] = {};
};

// Runs nm -D --defined-only on the library and keeps the names of type T or W, the text and weak
// symbols, so data symbols do not count. If nm cannot be started, the set is empty.
std::set<std::string> DefinedFunctions(const char* library) {
    std::set<std::string> names;
    std::string command = std::string("nm -D --defined-only ") + library;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char address[64], type[8], name[512];
    // The widths 63, 7 and 511 leave room for each buffer's NUL. Reading stops at the first line
    // that does not yield all three fields.
    while (std::fscanf(pipe, "%63s %7s %511s", address, type, name) == 3)
        if (std::string(type) == "T" || std::string(type) == "W") names.insert(name);
    pclose(pipe);
    return names;
}

// Three checks. Every name in the version script must be in the catalogue or the platform set and
// resolve in the loaded library, and every platform export must resolve. Every function nm finds
// in the staged library must be in one of the two sets and listed in the script.
TEST_F(LibraryInterface, ExportsAreTheCatalogueAndNothingElse) {
    const std::vector<std::string> built = BuiltExports();
    ASSERT_FALSE(built.empty());
    for (const std::string& name : built) {
        EXPECT_TRUE(kCatalogue.count(name) || kPlatformExports.count(name)) << name;
        EXPECT_NE(lib.Symbol(name), nullptr) << name;
    }
    for (const std::string& name : kPlatformExports) EXPECT_NE(lib.Symbol(name), nullptr) << name;
    std::set<std::string> exported = DefinedFunctions(QM_STAGE_LIB);
    ASSERT_FALSE(exported.empty()) << "nm gave nothing for " << QM_STAGE_LIB;
    for (const std::string& name : exported)
        EXPECT_TRUE(kCatalogue.count(name) || kPlatformExports.count(name))
            << name << " is exported but not in the catalogue";
    for (const std::string& name : exported)
        EXPECT_NE(std::find(built.begin(), built.end(), name), built.end())
            << name << " is exported but not listed in library/exports.map";
}

// Splits at CR LF and keeps only complete lines; any text after the last CR LF is dropped.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// One merchant subkey gives the settings snapshot some content, and a stale trace is written into
// the first folder before five callers identify. Either case of the first name gives caller number
// 1, the next name 2, and any other name 3. A null or empty version keeps the earlier "4.0", while
// a null path gives an empty path.
TEST_F(LibraryInterface, CallerIdentificationConventions) {
    auto traceMode = lib.Get<decltype(&BstrTraceMode)>("BstrTraceMode");
    auto identify = lib.Get<decltype(&BstrCallingProgram)>("BstrCallingProgram");
    auto validate = lib.Get<decltype(&BstrValidateRegistry)>("BstrValidateRegistry");
    const std::string settings = "SOFTWARE\\Quillmart\\FrontPageAddin";
    ASSERT_EQ(platform::CreateKey(platform::RootKey::LocalMachine, settings + "\\Shop7"),
              platform::RegResult::Success);

    test::TempDir first, second;
    first.Write("trace.log", "from an earlier session\r\n");
    EXPECT_EQ(lib.Take(traceMode()), "Success");
    EXPECT_EQ(lib.Take(validate("HKEY_LOCAL_MACHINE", settings.c_str(), "")), "Success");

    const std::string windows98 = "Windows 98";
    // These lengths sit on either side of a limit. The 64-character text is refused and the
    // earlier text stays, while the 63-character one is taken.
    const std::string windows63(63, 'w'), windows64(64, 'v');
    EXPECT_EQ(lib.Take(identify("FrontPage 2000", first.Path().c_str(), "4.0",
                                 windows98.c_str(), "ignored")), "Success");
    EXPECT_EQ(lib.Take(identify("frontpage 2000", second.Path().c_str(), nullptr,
                                 windows64.c_str(), nullptr)), "Success");
    EXPECT_EQ(lib.Take(identify("InternetExplorer", nullptr, "", windows63.c_str(), nullptr)),
              "Success");
    EXPECT_EQ(lib.Take(identify("QuillmartEditor", nullptr, nullptr, nullptr, nullptr)),
              "Success");
    EXPECT_EQ(lib.Take(identify("Other", nullptr, nullptr, nullptr, nullptr)), "Success");

    // The trace moved next to the first caller only, and started afresh there with the
    // snapshot taken so far.
    EXPECT_FALSE(test::FileExists(second.File("trace.log")));
    std::vector<std::string> lines = Lines(test::ReadWhole(first.File("trace.log")));
    // Each identification line in the trace starts with this text; the rest of the line is
    // collected for comparison.
    const std::string head = "win-dll-main BstrCallingProgram, pCallingProgram ";
    std::vector<std::string> identified;
    for (const std::string& line : lines)
        if (line.rfind(head, 0) == 0) identified.push_back(line.substr(head.size()));
    // The trace begins with the snapshot. Each key line is preceded by a blank line, the subkey
    // comes before the settings key, and the first identification line follows right after.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");  // each snapshot text begins with CR LF
    EXPECT_EQ(lines[1], "HKEY_LOCAL_MACHINE " + settings + "\\Shop7");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "HKEY_LOCAL_MACHINE " + settings);  // no values yet when walked
    EXPECT_EQ(lines[4].rfind(head, 0), 0u);
    ASSERT_EQ(identified.size(), 5u);
    EXPECT_EQ(identified[0], "FrontPage 2000, nCallingProgram 1, szPluginVersion 4.0, "
                             "pProgramPath " + first.Path() + ", szWindowsVersion Windows 98.");
    EXPECT_EQ(identified[1], "frontpage 2000, nCallingProgram 1, szPluginVersion 4.0, "
                             "pProgramPath " + second.Path() + ", szWindowsVersion Windows 98.");
    EXPECT_EQ(identified[2], "InternetExplorer, nCallingProgram 2, szPluginVersion 4.0, "
                             "pProgramPath , szWindowsVersion " + windows63 + ".");
    EXPECT_EQ(identified[3].substr(0, 36), "QuillmartEditor, nCallingProgram 3, ");
    EXPECT_EQ(identified[4].substr(0, 26), "Other, nCallingProgram 3, ");
    // The trace started afresh in the first folder, so the stale line must be gone.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("earlier session"), std::string::npos);
}

// The settings key gets two merchant subkeys. Validating fills ShoppingCart and sets DefaultSCID
// to Shop9, with no message box. An unknown or null root name returns "Invalid registry key " plus
// that name, and shows the same text in a box each time.
TEST_F(LibraryInterface, ValidateRegistryFillsTheDefaultCartAndRefusesUnknownRoots) {
    auto validate = lib.Get<decltype(&BstrValidateRegistry)>("BstrValidateRegistry");
    auto setHook = lib.Get<decltype(&QmSetMessageBoxHook)>("QmSetMessageBoxHook");
    test::ScriptedMessageBoxes boxes(setHook);
    const std::string settings = "SOFTWARE\\Quillmart\\FrontPageAddin";
    for (const char* merchant : {"Demo", "Shop9"})
        ASSERT_EQ(platform::CreateKey(platform::RootKey::LocalMachine, settings + "\\" + merchant),
                  platform::RegResult::Success);

    EXPECT_EQ(lib.Take(validate("HKEY_LOCAL_MACHINE", settings.c_str(), nullptr)), "Success");
    // Reads a named value under the settings key as text, or "(absent)" on any failure, so a
    // missing value shows up in the comparison.
    auto stored = [&](const char* name) {
        platform::RegValue value;
        platform::RegResult result =
            platform::QueryValue(platform::RootKey::LocalMachine, settings, name, 64, value);
        return result == platform::RegResult::Success ? value.text : "(absent)";
    };
    EXPECT_EQ(stored("ShoppingCart"), "Quillmart");
    EXPECT_EQ(stored("DefaultSCID"), "Shop9");
    EXPECT_TRUE(boxes.Boxes().empty());

    EXPECT_EQ(lib.Take(validate("HKLM", settings.c_str(), "")), "Invalid registry key HKLM");
    // A null root yields the message with nothing after the final blank.
    EXPECT_EQ(lib.Take(validate(nullptr, nullptr, nullptr)), "Invalid registry key ");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Invalid registry key HKLM");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Quillmart Utility DLL");
    // A missing key is no failure.
    EXPECT_EQ(lib.Take(validate("HKEY_CURRENT_USER", "Software\\Nothing", "")), "Success");
}

}  // namespace
}  // namespace qm
