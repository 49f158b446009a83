// Editing-software detection: UltraEdit versions and installed tools, Dreamweaver's newest
// version, its extension and the reload question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/registry_keys.h"
#include "desktop/editing_software.h"
#include "platform/registry_store.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"
#include "support/temp_registry.h"

namespace qm::desktop {
namespace {

using platform::RootKey;

// QUILLMART_WINDIR points at a fresh "windows" folder, where WriteIni puts UEDIT32.INI. The
// variable is removed after each test.
class EditingSoftware : public ::testing::Test {
protected:
    test::TempRegistry registry;
    test::TempDir dir;
    test::ScriptedMessageBoxes boxes;

    void SetUp() override {
        std::filesystem::create_directories(dir.File("windows"));
        setenv("QUILLMART_WINDIR", dir.File("windows").c_str(), 1);
    }
    void TearDown() override { unsetenv("QUILLMART_WINDIR"); }

    // Overwrites the whole settings file, so each case sees only its own text.
    void WriteIni(const std::string& text) { dir.Write("windows/UEDIT32.INI", text); }
    // Creates the key before setting the string in it.
    void SetText(RootKey root, const std::string& key, const char* name, const std::string& text) {
        ASSERT_EQ(platform::CreateKey(root, key), platform::RegResult::Success);
        ASSERT_EQ(platform::SetString(root, key, name, text), platform::RegResult::Success);
    }
    // A Dreamweaver version subkey whose installation folder is made under the test folder.
    std::string AddDreamweaver(const std::string& version, const std::string& folder) {
        // The folder is created because a version whose installation folder is missing counts as
        // no Dreamweaver.
        std::string path = dir.File(folder);
        std::filesystem::create_directories(path);
        SetText(RootKey::LocalMachine,
                std::string(regkeys::kDreamweaverKey) + "\\" + version + "\\Installation",
                regkeys::kInstallPath, path);
        return path;
    }
};

// 10.20 is the lowest version that counts as usable. "V 12" passes, an empty or missing Version
// fails, and a number too large for any integer type still gives usable.
TEST_F(EditingSoftware, UltraEditVersionDecidesWhetherTheToolsFit) {
    struct Case { const char* ini; int32_t status; };
    const Case cases[] = {
        {"[Settings]\r\nVersion=10.20\r\n", kEditorUsable},
        {"[Settings]\r\nVersion=10.19\r\n", kEditorNotFound},
        {"[Settings]\r\nVersion=11.00\r\n", kEditorUsable},
        {"[Settings]\r\nVersion=V 12\r\n", kEditorUsable},
        {"[Settings]\r\nVersion=\r\n", kEditorNotFound},
        {"[Settings]\r\n", kEditorNotFound},
        {"[Settings]\r\nVersion=99999999999999999999.1\r\n", kEditorUsable},
    };
    for (const Case& c : cases) {
        WriteIni(c.ini);
        EXPECT_EQ(CheckForEditingSoftware()->ultraEdit, c.status) << c.ini;
    }
    // The empty file leaves no version, so only the dictionary path decides.
    WriteIni("");
    // An older UltraEdit is known by its spelling checker's dictionary path.
    SetText(RootKey::LocalMachine, regkeys::kSpellCheckKey, regkeys::kMainLexPath, "/opt/ue/lex");
    EXPECT_EQ(CheckForEditingSoftware()->ultraEdit, kEditorTooOld);
    // A dictionary path containing "ultraedit10" counts as not found rather than too old.
    SetText(RootKey::LocalMachine, regkeys::kSpellCheckKey, regkeys::kMainLexPath, "ultraedit10/lex");
    EXPECT_EQ(CheckForEditingSoftware()->ultraEdit, kEditorNotFound);
}

// GroupName must be exactly "UltraEdit10" to count as usable with no settings file. The lowercase
// spelling gives not found.
TEST_F(EditingSoftware, GroupNameUltraEdit10NeedsNoSettingsFile) {
    SetText(RootKey::LocalMachine, regkeys::kUltraEditKey, regkeys::kGroupName, "UltraEdit10");
    EXPECT_EQ(CheckForEditingSoftware()->ultraEdit, kEditorUsable);
    SetText(RootKey::LocalMachine, regkeys::kUltraEditKey, regkeys::kGroupName, "ultraedit10");
    EXPECT_EQ(CheckForEditingSoftware()->ultraEdit, kEditorNotFound);
}

// A tool command counts as installed when "cartlink", in any case, is followed later by
// "/UltraEdit" in that exact case. "/UltraEdit" placed before cartlink, a lowercase "/ultraedit"
// or an empty command leaves the editor only usable.
TEST_F(EditingSoftware, InstalledToolsAreCartlinkCommandsForUltraEdit) {
    struct Case { const char* command; int32_t status; };
    const Case cases[] = {
        {"\"\"/opt/q/bin/cartlink\" /AddModify /UltraEdit %f /Line=%line% /Column=%col%\"",
         kEditorInstalled},
        {"/opt/q/bin/CARTLINK /Checkout /UltraEdit %f", kEditorInstalled},
        {"\"/UltraEdit /opt/q/bin/cartlink\"", kEditorUsable},
        {"/opt/q/bin/cartlink /AddModify /ultraedit", kEditorUsable},
        {"\"\"", kEditorUsable},
    };
    for (const Case& c : cases) {
        WriteIni(std::string("[Settings]\r\nVersion=10.20\r\n[Tools]\r\nTool Cmd9=") + c.command +
                 "\r\n");
        EXPECT_EQ(CheckForEditingSoftware()->ultraEdit, c.status) << c.command;
    }
}

// Of versions "4" and "MX", MX is taken as the newest. The extension folder is built from AppData
// under the volatile environment key plus the version's Configuration/objects/Quillmart/ path,
// with a trailing slash.
TEST_F(EditingSoftware, DreamweaverNewestVersionAndItsExtension) {
    EXPECT_EQ(CheckForEditingSoftware()->dreamweaver, kEditorNotFound);
    AddDreamweaver("4", "apps/Macromedia/Dreamweaver 4");
    std::string mx = AddDreamweaver("MX", "apps/Macromedia/Dreamweaver MX");
    SetText(RootKey::CurrentUser, regkeys::kVolatileEnvironmentKey, regkeys::kAppData,
            dir.File("appdata"));
    EditingPrograms* table = CheckForEditingSoftware();
    EXPECT_EQ(table->dreamweaver, kEditorUsable);
    EXPECT_EQ(table->szDreamweaverPath, mx);
    std::string extension = dir.File("appdata/Macromedia/Dreamweaver MX/Configuration/objects/Quillmart/");
    EXPECT_EQ(table->szDwExtensionPath, extension);
    std::filesystem::create_directories(extension);
    dir.Write("appdata/Macromedia/Dreamweaver MX/Configuration/objects/Quillmart/Quillmart.js", "x");
    // The extension counts as installed once Quillmart.js is in that folder. With no
    // synchronization key, no question is asked.
    EXPECT_EQ(CheckForEditingSoftware()->dreamweaver, kEditorInstalled);
    EXPECT_TRUE(boxes.Boxes().empty());
    // An installation folder that does not exist is no Dreamweaver.
    std::filesystem::remove_all(mx);
    table = CheckForEditingSoftware();
    EXPECT_EQ(table->dreamweaver, kEditorNotFound);
    EXPECT_EQ(table->szDreamweaverPath, "");
}

// A SynchType of 0 makes the check ask whether to turn the reload option on. Answering no leaves
// 0. Answering yes stores 2 and shows a second box that must be dismissed. Once the value is 2,
// nothing is asked.
TEST_F(EditingSoftware, ReloadOptionTurnedOffIsOfferedToBeSet) {
    AddDreamweaver("MX", "apps/Macromedia/Dreamweaver MX");
    SetText(RootKey::CurrentUser, regkeys::kVolatileEnvironmentKey, regkeys::kAppData,
            dir.File("appdata"));
    std::filesystem::create_directories(dir.File("appdata/Macromedia/Dreamweaver MX/Configuration/objects/Quillmart"));
    dir.Write("appdata/Macromedia/Dreamweaver MX/Configuration/objects/Quillmart/Quillmart.js", "x");
    const std::string key = "Software\\Macromedia\\Dreamweaver MX\\External File Synchronization";
    ASSERT_EQ(platform::CreateKey(RootKey::CurrentUser, key), platform::RegResult::Success);
    ASSERT_EQ(platform::SetDword(RootKey::CurrentUser, key, regkeys::kSynchType, 0),
              platform::RegResult::Success);
    // Reads the current SynchType, allowing up to 64 bytes.
    auto synchType = [&] {
        platform::RegValue value;
        platform::QueryValue(RootKey::CurrentUser, key, regkeys::kSynchType, 64, value);
        return value.number;
    };
    // The queued answers are used up in order by the boxes shown.
    boxes.Queue({IDNO});
    EXPECT_EQ(CheckForEditingSoftware()->dreamweaver, kEditorInstalled);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Installing Quillmart Plugin");
    EXPECT_EQ(synchType(), 0u);
    boxes.Clear();
    boxes.Queue({IDYES, IDOK});
    CheckForEditingSoftware();
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  "The reload modified files option is turned off.  The Shopping Cart Extension "
                  "will not work properly with the option set to off.  Do you want it set option "
                  "to prompt?",
                  "Exist and restart Dreamweaver. See help for more information."}));
    EXPECT_EQ(synchType(), 2u);
    boxes.Clear();
    CheckForEditingSoftware();  // on: nothing asked
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
}  // namespace qm::desktop
