// The installer's rules: command line, editor list, language choice, the program path rewrite,
// and the install and removal flows with their questions and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/editing_software.h"
#include "setup/command_line.h"
#include "setup/dreamweaver.h"
#include "setup/editor_list.h"
#include "setup/installer.h"
#include "setup_fixture.h"
#include "support/message_boxes.h"
#include "support/read_only_folder.h"

namespace qm::setup {
namespace {

using test::IniWithTools;
using test::IsOneInsertion;
using Texts = std::vector<std::string>;

// Each case gives a raw line and the fields ParseCommandLine must produce. A wholly quoted line is
// unwrapped, and a value stops at a comma or a space. A switch may start with "/" or "\", while
// words without a switch mark and unknown switches are passed over. An empty or blank line counts
// as not present.
TEST(SetupCommandLine, SwitchesAndAWhollyQuotedLine) {
    struct Case { const char* text; bool present; const char* install; const char* uninstall; bool trace; };
    const Case cases[] = {
        {"/Install=UltraEdit", true, "UltraEdit", "", false},
        {"\"/Install=UltraEdit,more /Trace\"", true, "UltraEdit", "", true},
        {"\\Uninstall=UltraEdit junk /Other", true, "", "UltraEdit", false},
        {"Install=UltraEdit /trace", true, "", "", false},  // no switch mark; switches keep their case
        {"/Install=Dreamweaver /Trace", true, "Dreamweaver", "", true},
        {"", false, "", "", false},
        {"  ", false, "", "", false},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.text);
        EXPECT_EQ(line.present, c.present) << c.text;
        EXPECT_EQ(line.install, c.install) << c.text;
        EXPECT_EQ(line.uninstall, c.uninstall) << c.text;
        EXPECT_EQ(line.trace, c.trace) << c.text;
    }
}

// NextEditorList puts the new name first, then the old list with each occurrence of that name cut
// out; the commas around a cut stay. For example, old "UltraEdit,Dreamweaver,UltraEdit" with
// UltraEdit leaves ",Dreamweaver," and gives "UltraEdit,,Dreamweaver,". When nothing remains, as
// with old "UltraEdit" or an empty list, the result is the name alone with no comma.
TEST(SetupEditorList, NewestFirstWithEveryOldOccurrenceTakenOut) {
    struct Case { const char* old; const char* name; const char* list; };
    const Case cases[] = {
        {"UltraEdit", "UltraEdit", "UltraEdit"},
        {"Dreamweaver", "UltraEdit", "UltraEdit,Dreamweaver"},
        {"UltraEdit,Dreamweaver", "Dreamweaver", "Dreamweaver,UltraEdit,"},
        {"UltraEdit,Dreamweaver,UltraEdit", "UltraEdit", "UltraEdit,,Dreamweaver,"},
        {"", "UltraEdit", "UltraEdit"},
    };
    for (const Case& c : cases) EXPECT_EQ(NextEditorList(c.old, c.name), c.list) << c.old;
    // UpdateEditorList applies the same rule to the stored value, here in a TempRegistry made for
    // this test.
    qm::test::TempRegistry registry;
    UpdateEditorList("UltraEdit");  // absent: the name alone
    UpdateEditorList("Dreamweaver");
    platform::RegValue value;
    // Reading the value back shows that the second update built on the first, putting Dreamweaver
    // in front of UltraEdit.
    platform::QueryValue(platform::RootKey::LocalMachine, regkeys::kEditorKey, regkeys::kEditorList, 2047, value);
    EXPECT_EQ(value.text, "Dreamweaver,UltraEdit");
}

// Known program folder names are looked for after any slash. "/opt/Program Files/..." is English,
// with the folder text starting at "Program Files", and "/Programmi/..." is Italian. With no known
// name there is no language and the text is the last folder ("DW"). The text is empty for "/" or a
// path without a slash.
TEST(SetupLanguage, ProgramFolderAfterAnySlashGivesTheLanguage) {
    struct Case { const char* folder; const char* code; const char* folderText; };
    const Case cases[] = {
        {"/Programmi/Macromedia/Dreamweaver MX", "italian", "Programmi/Macromedia/Dreamweaver MX"},
        {"/opt/Program Files/Macromedia/DW", "english", "Program Files/Macromedia/DW"},
        {"/opt/Programme/Macromedia/DW", nullptr, "DW"},
        {"/", nullptr, ""},
        {"no slash", nullptr, ""},
    };
    for (const Case& c : cases) {
        LanguageChoice choice = ChooseLanguage(c.folder);
        if (c.code) { ASSERT_TRUE(choice.language) << c.folder; EXPECT_STREQ(choice.language->code, c.code); }
        else EXPECT_EQ(choice.language, nullptr) << c.folder;
        EXPECT_EQ(choice.folderText, c.folderText) << c.folder;
    }
    // Folder text longer than 127 characters is cut to 127.
    EXPECT_EQ(ChooseLanguage("/" + std::string(300, 'x')).folderText.size(), 127u);
    // Here PrimaryFolder gives the part before the first backslash.
    EXPECT_EQ(PrimaryFolder("Programme\\Macromedia"), "Programme");
    // The package name is "dw-", then the language code, then ".mxp".
    EXPECT_EQ(PackageName("italian"), "dw-italian.mxp");
}

TEST(SetupChangeProgramPath, ReplacesTheFirstFolderOfEveryFileAddress) {
    qm::test::TempDir dir;
    const std::string js = dir.File("Quillmart.js");
    dir.Write("Quillmart.js", "var a = \"file:///opt/qm/bin/cartlink\";\r\nvar b = 'file:///x';\r\n");
    EXPECT_EQ(ChangeProgramPath(dir.Path(), "Programme"), 1);
    EXPECT_EQ(qm::test::ReadWhole(js),
              "var a = \"file:///Programme/qm/bin/cartlink\";\r\nvar b = 'file:///Programme';\r\n");
    struct Case { const char* name; std::optional<std::string> content; int result; };
    const Case cases[] = {
        {"no file address", std::string("var a = \"/opt/qm/bin/cartlink\";\n"), 0},
        {"empty", std::string(), 1},
        {"missing", std::nullopt, 1},
    };
    EXPECT_EQ(ChangeProgramPath("", "P"), 1);  // no extension folder: the current folder is not read
    for (const Case& c : cases) {
        // The file is removed before each case so that the "missing" case really has none, and
        // then written again where the case has content.
        std::filesystem::remove(js);
        if (c.content) dir.Write("Quillmart.js", *c.content);
        EXPECT_EQ(ChangeProgramPath(dir.Path(), "P"), c.result) << c.name;
        if (c.content) {
            EXPECT_EQ(qm::test::ReadWhole(js), *c.content) << c.name;
        }
    }
    // A folder where nothing can be written: the object file stays whole.
    dir.Write("Quillmart.js", "var a = \"file:///opt/x\";\n");
    {
        // ReadOnlyFolder makes the folder unwritable for its lifetime. Where the file system
        // ignores that, Effective() is false and the failure result is not checked.
        qm::test::ReadOnlyFolder readOnly(dir.Path());
        if (readOnly.Effective()) {
            EXPECT_EQ(ChangeProgramPath(dir.Path(), "P"), 0);
        }
    }
    // Once the folder is writable again, the file must still hold its old text whether or not the
    // rewrite ran.
    EXPECT_EQ(qm::test::ReadWhole(js), "var a = \"file:///opt/x\";\n");
}

// Each test gets its own SetupWorld (folders, registry and settings file) and
// ScriptedMessageBoxes, which records each box shown and answers from a queue. Run parses text as
// a real command line before RunCommandLine, so each flow starts as it does from the program's
// arguments.
class SetupFlows : public ::testing::Test {
protected:
    test::SetupWorld world;
    qm::test::ScriptedMessageBoxes boxes;
    int Run(const char* commandLine) { return RunCommandLine(ParseCommandLine(commandLine)); }
};

// With IniWithTools(7) the three tools go into slots 7 to 9, with the Add Modify command in 8.
// IsOneInsertion checks that the new file differs from the old by one inserted block and nothing
// else.
TEST_F(SetupFlows, InstallUltraEditThenReinstallAndRemove) {
    world.AddUltraEdit();
    const std::string before = IniWithTools(7);
    world.WriteIni(before);
    EXPECT_EQ(Run("/Install=UltraEdit"), kInstalled);
    EXPECT_TRUE(boxes.Boxes().empty());
    std::string installed = world.Ini();
    EXPECT_TRUE(IsOneInsertion(before, installed));
    const std::string command = "Tool Cmd8=\"\"" + world.dir.File("bin") +
                                "/cartlink\" /AddModify /UltraEdit %f /Line=%line% /Column=%col%\"\r\n";
    EXPECT_NE(installed.find(command), std::string::npos) << installed;
    // The icon belongs to slot 7, the first of the three, and points into the installation's share
    // folder.
    EXPECT_NE(installed.find("Bitmap Path7=\"" + world.dir.File("share") + "/qmicon_32_color.ico\""),
              std::string::npos);
    EXPECT_EQ(world.EditorList(), "UltraEdit");

    // A second install finds the tools and asks about re-installing. Answering IDNO abandons it
    // and leaves the file exactly as installed.
    boxes.Queue({IDNO});  // installed already: re-install is asked
    EXPECT_EQ(Run("/Install=UltraEdit"), kAbandoned);
    EXPECT_EQ(boxes.Texts(), Texts{"Quillmart shopping cart already installed into UltraEdit.  Re-install?"});
    EXPECT_EQ(world.Ini(), installed);
    // With IDYES the tools are removed and written again into the slots that were just freed, so
    // the file comes out identical.
    boxes.Queue({IDYES});
    EXPECT_EQ(Run("/Install=UltraEdit"), kInstalled);
    EXPECT_EQ(world.Ini(), installed);  // removed and written into the same slots again

    // Removal reports kInstalled on success. The three slots stay in the file with empty values
    // and Save Active File set to 0, and all text before the "[Other]" section matches the
    // original.
    EXPECT_EQ(Run("/Uninstall=UltraEdit"), kInstalled);
    std::string removed = world.Ini();
    for (int slot : {7, 8, 9}) {
        std::string n = std::to_string(slot);
        for (std::string line : {"Tool Cmd" + n + "=\"\"\r\n", "Tool Menu" + n + "=\"\"\r\n",
                                 "Bitmap Path" + n + "=\"\"\r\n", "Save Active File" + n + "=0\r\n"})
            EXPECT_NE(removed.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(removed.substr(0, before.find("\r\n\r\n[Other]")), before.substr(0, before.find("\r\n\r\n[Other]")));
    // With nothing left to remove, a second removal is abandoned.
    EXPECT_EQ(Run("/Uninstall=UltraEdit"), kAbandoned);  // nothing installed any more
}

// With no AddUltraEdit, but with the spell-check lexicon path set and a Version 9.10 settings
// file, the install is abandoned with the upgrade message "(3)" shown under kCaption.
TEST_F(SetupFlows, UltraEditRefusalsAndTheirMessages) {
    world.WriteIni("[Settings]\r\nVersion=9.10\r\n");
    world.SetText(platform::RootKey::LocalMachine, regkeys::kSpellCheckKey, regkeys::kMainLexPath, "/opt/ue");
    EXPECT_EQ(Run("/Install=UltraEdit"), kAbandoned);
    EXPECT_EQ(boxes.Texts(), Texts{"Cannot install Quillmart shopping cart tools into your current "
                                   "version of UltraEdit.  You need to upgrade UltraEdit first. (3)"});
    EXPECT_EQ(boxes.Boxes()[0].caption, kCaption);
    boxes.Clear();
    // Once IniWithTools(9) has filled the tool slots, the install fails with the ten-tool message
    // and the file stays byte for byte as it was.
    world.AddUltraEdit();
    world.WriteIni(IniWithTools(9));
    EXPECT_EQ(Run("/Install=UltraEdit"), kFailed);
    EXPECT_EQ(boxes.Texts(), Texts{"Cannot install two shopping cart tools.  You can have a maximum "
                                   "of ten tools in UltraEdit"});
    EXPECT_EQ(world.Ini(), IniWithTools(9));
}

// Each odd settings file still gets the tools by a single insertion and with no message. The cases
// are an empty file, one grown with Filler lines to at least 5 << 20 = 5,242,880 bytes, NUL bytes
// inside lines, lines ended by CR alone, and a [Tools] section written twice.
TEST_F(SetupFlows, BadSettingsFilesStayWholeOrGetTheToolsOnly) {
    world.AddUltraEdit();
    std::string big = IniWithTools(0);
    while (big.size() < (5u << 20)) big += "Filler" + std::to_string(big.size()) + "=value\r\n";
    struct Case { const char* name; std::string text; };
    // The NUL case is built with an explicit length so the string keeps the bytes past its first
    // NUL, where a plain literal would stop.
    const Case cases[] = {
        {"empty", ""},
        {"5 MB", big},
        {"NUL bytes", std::string("[Tools]\r\nTool Cmd0=a\0b\r\n\0\0\r\n", 26)},
        {"CR only", "[Settings]\rVersion=12\r[Tools]\rTool Cmd0=x\r"},
        {"section twice", "[Tools]\r\nTool Cmd0=x\r\n[Tools]\r\nTool Cmd1=y\r\n"},
    };
    for (const Case& c : cases) {
        world.WriteIni(c.text);
        EXPECT_EQ(Run("/Install=UltraEdit"), kInstalled) << c.name;
        std::string after = world.Ini();
        EXPECT_TRUE(IsOneInsertion(c.text, after)) << c.name;
        EXPECT_NE(after.find("Add Modify Shopping"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    // The second [Tools] section is not the one read: its slot 1 counts as free.
    EXPECT_NE(world.Ini().find("[Tools]\r\nTool Cmd0=x\r\nTool Cmd1="), std::string::npos);
}

// When the windows folder is read-only, no file can be made beside the settings file. The install
// then fails with exactly one message, the file keeps its old text, and the editor list is never
// written. The test is skipped where the folder stays writable.
TEST_F(SetupFlows, AReadOnlyWindowsFolderGivesAClearMessageAndNoChange) {
    world.AddUltraEdit();
    world.WriteIni(IniWithTools(2));
    qm::test::ReadOnlyFolder readOnly(world.dir.File("windows"));
    if (!readOnly.Effective()) GTEST_SKIP() << "this file system lets root write anywhere";
    EXPECT_EQ(Run("/Install=UltraEdit"), kFailed);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("The UltraEdit settings file was not changed (cannot create a file beside"),
              std::string::npos) << boxes.Texts()[0];
    EXPECT_EQ(world.Ini(), IniWithTools(2));
    EXPECT_EQ(world.EditorList(), "");
}

// "Programmi" makes the language Italian. The language question is answered Yes, so the help page
// with "?italian" is opened first and then the Italian package. Both go through the document
// opener, whose addresses world.opened records in order.
TEST_F(SetupFlows, DreamweaverLanguageDecidesThePackage) {
    world.AddDreamweaver("Programmi/Macromedia/Dreamweaver MX");
    boxes.Queue({IDYES});
    EXPECT_EQ(Run("/Install=Dreamweaver"), kInstalled);
    EXPECT_EQ(boxes.Texts(), Texts{"Shopping Cart Extension language is Italian.  Visit web site for more information?."});
    EXPECT_EQ(world.opened.Addresses(),
              (Texts{"http://www.quillmart.com/cart-dw-language.html?italian", world.dir.File("share/dw-italian.mxp")}));
    EXPECT_EQ(world.EditorList(), "Dreamweaver");
}

TEST_F(SetupFlows, DreamweaverInEnglishAsksNothingAndBindsTheArgumentFile) {
    std::string extension = world.AddDreamweaver("Program Files/Macromedia/Dreamweaver MX");
    std::filesystem::create_directories(extension);
    // The file is written through the TempDir using the extension path relative to its root. The
    // extension path already ends in a slash, since "Quillmart.js" is appended directly.
    world.dir.Write(extension.substr(world.dir.Path().size() + 1) + "Quillmart.js",
                    "var qmProgram = \"file:///opt/bin/cartlink\";\nvar qmArgumentFile = \"\";\n");
    EXPECT_EQ(Run("/Install=Dreamweaver"), kInstalled);  // installed already: again, unasked
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(world.opened.Addresses(), Texts{world.dir.File("share/dw-english.mxp")});
    EXPECT_EQ(qm::test::ReadWhole(extension + "Quillmart.js"),
              "var qmProgram = \"file:///opt/bin/cartlink\";\nvar qmArgumentFile = \"" +
                  world.dir.File("run/shoppingcartarguments.txt") + "\";\n");
}

TEST_F(SetupFlows, DreamweaverWithoutLanguageRewritesTheProgramPath) {
    std::string extension = world.AddDreamweaver("Programme/Macromedia/Dreamweaver MX");
    std::filesystem::create_directories(extension);
    const std::string object = extension + "Quillmart.js";
    std::ofstream(object) << "var qmProgram = \"file:///opt/bin/cartlink\";\n";
    boxes.Queue({IDNO});
    EXPECT_EQ(Run("/Install=Dreamweaver"), kInstalled);
    EXPECT_EQ(boxes.Texts(), Texts{"Do not have language information for primary folder Dreamweaver MX. "
                                   "Visit web site for more information?."});
    EXPECT_EQ(qm::test::ReadWhole(object), "var qmProgram = \"file:///Dreamweaver MX/bin/cartlink\";\n");
    // An object file without any file address: the installation fails with a message.
    std::ofstream(object) << "var qmProgram = \"cartlink\";\n";
    boxes.Clear();
    boxes.Queue({IDNO});
    EXPECT_EQ(Run("/Install=Dreamweaver"), kFailed);
    EXPECT_EQ(boxes.Texts().back(), "The extension's object file in " + extension + " could not be changed.");
    EXPECT_EQ(qm::test::ReadWhole(object), "var qmProgram = \"cartlink\";\n");
}

// Without the English package the install reports kFailed with one message naming the package, not
// success, and the editor list stays empty.
TEST_F(SetupFlows, MissingPackageIsAFailureNotASuccess) {
    world.AddDreamweaver("Program Files/Macromedia/Dreamweaver MX");
    std::filesystem::remove(world.dir.File("share/dw-english.mxp"));
    EXPECT_EQ(Run("/Install=Dreamweaver"), kFailed);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "The extension package " + world.dir.File("share/dw-english.mxp") +
                                    " could not be opened (2).");
    EXPECT_EQ(world.EditorList(), "");
}

// RefreshEditingSoftware fills the table that Installer().programs points at. Each MenuUltraEdit
// call then toggles the state: usable becomes installed, and installed is removed back to usable,
// leaving no cartlink line in the file.
TEST_F(SetupFlows, MenuCommandsFollowTheState) {
    world.AddUltraEdit();
    world.WriteIni(IniWithTools(0));
    RefreshEditingSoftware();
    desktop::EditingPrograms& table = *Installer().programs;
    ASSERT_EQ(table.ultraEdit, desktop::kEditorUsable);
    MenuUltraEdit();
    EXPECT_EQ(table.ultraEdit, desktop::kEditorInstalled);
    MenuUltraEdit();
    EXPECT_EQ(table.ultraEdit, desktop::kEditorUsable);
    EXPECT_EQ(world.Ini().find("cartlink"), std::string::npos);
    // The table is set directly, without detection, to reach each Dreamweaver branch. Installed
    // only shows the Extension Manager message and keeps its state, while usable with the path "/"
    // gives the two path messages.
    table.dreamweaver = desktop::kEditorInstalled;
    MenuDreamweaver();
    EXPECT_EQ(boxes.Texts(), Texts{"Run the Dreamweaver Extension Manager to uninstall the Shopping Cart Extension."});
    EXPECT_EQ(table.dreamweaver, desktop::kEditorInstalled);
    boxes.Clear();
    table.dreamweaver = desktop::kEditorUsable;
    table.szDreamweaverPath = "/";
    MenuDreamweaver();
    EXPECT_EQ(boxes.Texts(), (Texts{"Cannot determine Dreamweaver path", "Did not install Extension."}));
}

// "/Trace" makes the installer write trace-install.log in the world's folder, with CRLF-ended
// lines naming the command line and the install result.
TEST_F(SetupFlows, TraceLinesGoToTheInstallerTrace) {
    world.AddUltraEdit();
    world.WriteIni("");
    Run("/Install=UltraEdit /Trace");
    std::string trace = qm::test::ReadWhole(world.dir.File("trace-install.log"));
    EXPECT_NE(trace.find("MainWndProc ID_COMMAND_LINE, Install=UltraEdit.\r\n"), std::string::npos);
    EXPECT_NE(trace.find("InstallEditingSoftware UltraEdit, result 0.\r\n"), std::string::npos);
}

// The object file of a built package, as the extension manager would unpack it.
std::string PackedObjectFile(const std::string& language) {
    // unzip -p writes the named member of the built package to standard output, which is read
    // through popen in 4096-byte blocks. If the package or the member is missing, the text is
    // empty and the finds below fail.
    std::string command = "unzip -p '" QM_PACKAGE_DIR "/dw-" + language + ".mxp' Quillmart.js";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// The built packages are checked directly. The English object file names the program folder set by
// QM_PROGRAM_FOLDER, and each language carries its own Add Modify menu text. The English file is
// then bound to an argument file and its program path rewritten.
TEST(SetupPackages, ObjectFilesNameTheProgramFolderAndTakeTheArgumentFile) {
    const std::string english = PackedObjectFile("english"), italian = PackedObjectFile("italian");
    EXPECT_NE(english.find("var qmProgram = \"file:///" QM_PROGRAM_FOLDER "/cartlink\";"), std::string::npos)
        << english;
    EXPECT_NE(english.find("addModify: \"Add Modify Shopping\""), std::string::npos);
    EXPECT_NE(italian.find("addModify: \"Aggiungi o modifica acquisto\""), std::string::npos);
    qm::test::TempDir dir;
    dir.Write("Quillmart.js", english);
    ASSERT_TRUE(SetArgumentFilePath(dir.Path(), "/run/user/7/quillmart/shoppingcartarguments.txt"));
    ASSERT_EQ(ChangeProgramPath(dir.Path(), "Programme"), 1);
    std::string bound = qm::test::ReadWhole(dir.File("Quillmart.js"));
    EXPECT_NE(bound.find("var qmArgumentFile = \"/run/user/7/quillmart/shoppingcartarguments.txt\";"),
              std::string::npos);
    std::string folder = QM_PROGRAM_FOLDER;
    EXPECT_NE(bound.find("\"file:///Programme" + folder.substr(folder.find('/')) + "/cartlink\""),
              std::string::npos) << bound;
    // The size traces both edits. The argument path fills an empty qmArgumentFile and adds its
    // whole length. The rewrite swaps the program folder's first part, folder.find('/')
    // characters, for "Programme". For example, if QM_PROGRAM_FOLDER were "opt/qm", 3 characters
    // would go and 9 would come.
    EXPECT_EQ(bound.size(), english.size() + std::string("/run/user/7/quillmart/shoppingcartarguments.txt").size() +
                                std::string("Programme").size() - folder.find('/'));
}

}  // namespace
}  // namespace qm::setup
