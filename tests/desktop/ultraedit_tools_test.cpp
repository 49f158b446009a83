// UltraEdit's tool slots: which slots the tools take, their exact values, removal, and a
// settings file that is never left half changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "desktop/ultraedit_tools.h"
#include "support/read_only_folder.h"
#include "support/temp_dir.h"

namespace qm::desktop {
namespace {

// The first value is the program folder and the second the icon file: the exact-values test below
// shows the command built as "<folder>/cartlink" and the icon written unchanged as each slot's
// Bitmap Path.
const ToolLocations kWhere = {"/opt/qm/bin", "/opt/qm/share/quillmart/qmicon_32_color.ico"};

// An INI whose slots 0..used-1 hold other tools.
std::string IniWithTools(int used, const std::string& end = "\r\n") {
    // The [Other] section after [Tools] marks where the tools section ends, so tests can check
    // that new keys land before it. The line ending is a parameter so that tests can use LF-only
    // and CR-only files as well as CR LF.
    std::string text = "[Settings]" + end + "Version=10.20" + end + "[Tools]" + end;
    for (int slot = 0; slot < used; ++slot)
        text += "Tool Cmd" + std::to_string(slot) + "=other" + std::to_string(slot) + end;
    return text + "[Other]" + end + "x=1" + end;
}

// Which slot holds each tool's menu name, "-" when none.
std::string SlotsOf(const platform::PrivateProfile& ini) {
    // Returns three characters, one for each tool in the order Insert, Add Modify, Checkout; for
    // example "-89" means Insert found no slot, Add Modify is in slot 8 and Checkout is in slot 9.
    std::string slots;
    for (const char* menu : {"Insert Shopping Buttons", "Add Modify Shopping", "Checkout Shopping"}) {
        char found = '-';
        // Only slots 0 to 9 are searched. If a menu name appears more than once, the highest slot
        // wins because later matches overwrite found.
        for (int slot = 0; slot < 10; ++slot)
            if (ini.Get("Tools", "Tool Menu" + std::to_string(slot)) == std::optional<std::string>(menu))
                found = char('0' + slot);
        slots += found;
    }
    return slots;
}

// The tools go into free slots in order, and the table shows that a partial fit still succeeds.
// With 7 slots used they land in 7, 8 and 9. With 8 used, only two slots are free, so the first
// tool gets none ("-89") and the result is still kToolsDone. With 9 used nothing fits and the
// result is kToolsFailed. In the mixed case, slot 0 is taken by WinProg0=1, slot 2 by its command
// and slot 3 by its WinProg3 key, so the result is "145".
TEST(UltraEditTools, TakeTheFirstFreeSlots) {
    struct Case { std::string ini; int result; const char* slots; };
    const Case cases[] = {
        {IniWithTools(7), kToolsDone, "789"},
        {IniWithTools(8), kToolsDone, "-89"},
        {IniWithTools(9), kToolsFailed, "---"},
        {IniWithTools(0), kToolsDone, "012"},
        // An empty command with "WinProg" set is a used slot; "WinProg" 0 and "" commands are free.
        {IniWithTools(0) + "[Tools]\r\n", kToolsDone, "012"},
        {"[Tools]\r\nWinProg0=1\r\nTool Cmd1=\"\"\r\nWinProg1=0\r\nTool Cmd2=x\r\nWinProg3=\r\n",
         kToolsDone, "145"},
        {"", kToolsDone, "012"},
    };
    // Each case gets a fresh profile, and streaming c.ini prints the input that failed.
    for (const Case& c : cases) {
        platform::PrivateProfile ini;
        ini.Parse(c.ini);
        EXPECT_EQ(WriteTools(ini, kWhere), c.result) << c.ini;
        EXPECT_EQ(SlotsOf(ini), c.slots) << c.ini;
    }
}

// Uses LF-only endings, which shows that the added lines take the file's own line ending.
TEST(UltraEditTools, WriteTheExactValuesAndKeepEveryOtherLine) {
    const std::string before = IniWithTools(7, "\n");
    platform::PrivateProfile ini;
    ini.Parse(before);
    ASSERT_EQ(WriteTools(ini, kWhere), kToolsDone);
    std::string expected = before;
    std::string added;
    // Each tool writes five keys in this order: Cmd, Menu, Bitmap Path, Save Active File=1 and
    // Capture=0.
    const char* tools[][2] = {{"7", "/InsertButtons"}, {"8", "/AddModify"}, {"9", "/Checkout"}};
    const char* menus[] = {"Insert Shopping Buttons", "Add Modify Shopping", "Checkout Shopping"};
    for (int i = 0; i < 3; ++i) {
        std::string n = tools[i][0];
        // The command is stored with two layers of quoting, an outer pair around the whole command
        // and an inner pair around the program path, so the stored value starts with two quote
        // marks.
        added += "Tool Cmd" + n + "=\"\"/opt/qm/bin/cartlink\" " + tools[i][1] +
                 " /UltraEdit %f /Line=%line% /Column=%col%\"\n" + "Tool Menu" + n + "=\"" +
                 menus[i] + "\"\n" + "Bitmap Path" + n +
                 "=\"/opt/qm/share/quillmart/qmicon_32_color.ico\"\n" + "Save Active File" + n +
                 "=1\n" + "Capture" + n + "=0\n";
    }
    // Inserting the block just before "[Other]" (the end of the [Tools] section) and comparing
    // whole texts proves that every other line is kept byte for byte.
    expected.insert(expected.find("[Other]"), added);
    EXPECT_EQ(ini.Text(), expected);
    // As UltraEdit reads the command: one pair of quotes taken off.
    EXPECT_EQ(ini.Get("Tools", "Tool Cmd8").value(),
              "\"/opt/qm/bin/cartlink\" /AddModify /UltraEdit %f /Line=%line% /Column=%col%");
}

// Only slot 1 is cleared: its command is a quoted path ending in cartlink, followed by /UltraEdit.
// Slot 2 holds both words inside one quoted value and is kept. The cleared slot's Cmd and Menu
// become "" while Capture1 stays. Its missing Bitmap Path and Save Active File keys are added at
// the section's end with "" and 0.
TEST(UltraEditTools, RemovalEmptiesOnlyCartlinkToolsForUltraEdit) {
    platform::PrivateProfile ini;
    ini.Parse("[Tools]\r\nTool Cmd0=keep\r\nTool Cmd1=\"/x/cartlink\" /UltraEdit\r\n"
              "Tool Cmd2=\"/UltraEdit /x/cartlink\"\r\nTool Menu1=\"M\"\r\nCapture1=0\r\n");
    EXPECT_EQ(ClearTools(ini), kToolsDone);
    EXPECT_EQ(ini.Text(),
              "[Tools]\r\nTool Cmd0=keep\r\nTool Cmd1=\"\"\r\nTool Cmd2=\"/UltraEdit /x/cartlink\"\r\n"
              "Tool Menu1=\"\"\r\nCapture1=0\r\nBitmap Path1=\"\"\r\nSave Active File1=0\r\n");
    EXPECT_EQ(ClearTools(ini), kToolsFailed);  // nothing left to remove
}

// Whether `after` is `before` with one stretch of text inserted somewhere.
bool IsOneInsertion(const std::string& before, const std::string& after) {
    // A shorter result can't contain all of before, so it is not an insertion.
    if (after.size() < before.size()) return false;
    // same becomes the length of the common prefix. Reading after[same] stays in range because
    // after is at least as long as before.
    size_t same = 0;
    while (same < before.size() && before[same] == after[same]) ++same;
    // The part of before that is not in the prefix must be the tail of after. For example, "abXcd"
    // against "abYYXcd" gives same=2 and rest=3, and "Xcd" matches the tail. Equal strings give
    // rest=0 and count as an empty insertion.
    size_t rest = before.size() - same;
    return after.compare(after.size() - rest, rest, before, same, rest) == 0;
}

// Points QUILLMART_WINDIR at a fresh temporary folder, so the install and remove calls, which take
// no path, act on the UEDIT32.INI written there.
class ToolsFile : public ::testing::Test {
protected:
    test::TempDir dir;
    void SetUp() override { setenv("QUILLMART_WINDIR", dir.Path().c_str(), 1); }
    // Unsetting the variable keeps later tests from using this test's deleted folder.
    void TearDown() override { unsetenv("QUILLMART_WINDIR"); }
};

TEST_F(ToolsFile, InstallAndRemoveRoundTripKeepsOtherLines) {
    // With 3 slots used the tools take slots 3, 4 and 5, so Add Modify lands in slot 4. The later
    // check that there is no '\n' shows that CR-only endings are kept.
    const std::string before = IniWithTools(3, "\r");  // CR-only line ends
    std::string path = dir.Write("UEDIT32.INI", before);
    ASSERT_EQ(InstallUltraEditTools(kWhere).result, kToolsDone);
    std::string installed = test::ReadWhole(path);
    EXPECT_NE(installed.find("Tool Menu4=\"Add Modify Shopping\"\r"), std::string::npos);
    EXPECT_EQ(installed.find('\n'), std::string::npos);
    ASSERT_EQ(RemoveUltraEditTools().result, kToolsDone);
    std::string removed = test::ReadWhole(path);
    // Everything up to the first written slot must equal the original text up to the end of its
    // tools section.
    EXPECT_EQ(removed.substr(0, removed.find("Tool Cmd3=")), before.substr(0, before.find("[Other]")));
    EXPECT_NE(removed.find("Tool Cmd4=\"\"\rTool Menu4=\"\"\r"), std::string::npos);
}

TEST_F(ToolsFile, FailuresLeaveTheFileAsItWas) {
    // The filler loop grows the file until it reaches 5 << 20 = 5,242,880 bytes.
    std::string big = IniWithTools(0) + "[Filler]\r\n";
    while (big.size() < (5u << 20)) big += "Key" + std::to_string(big.size()) + "=value\r\n";
    struct Case { const char* name; std::string text; bool readOnly; int result; bool fileError; };
    const Case cases[] = {
        {"no free slots", IniWithTools(9), false, kToolsFailed, false},
        {"NUL bytes", std::string("[Tools]\r\nTool Cmd0=a\0b\r\n", 23), false, kToolsDone, false},
        {"5 MB", big, false, kToolsDone, false},
        {"read-only folder", IniWithTools(2), true, kToolsFailed, true},
    };
    for (const Case& c : cases) {
        std::string path = dir.Write("UEDIT32.INI", c.text);
        // Declared outside the block so it survives after the read-only folder is restored.
        ToolsOutcome outcome;
        {
            // The folder is made read-only only for that case. The optional's destructor restores
            // it at the block's end, before the file is read back and before the next case writes
            // to it.
            std::optional<test::ReadOnlyFolder> readOnly;
            if (c.readOnly) readOnly.emplace(dir.Path());
            outcome = InstallUltraEditTools(kWhere);
        }
        EXPECT_EQ(outcome.result, c.result) << c.name;
        // A file error message is expected only for the read-only folder. A full tools section
        // fails without one.
        EXPECT_EQ(!outcome.fileError.empty(), c.fileError) << c.name << outcome.fileError;
        std::string after = test::ReadWhole(path);
        // On success the file may gain only one stretch of text. On failure it must be
        // byte-for-byte unchanged.
        if (c.result == kToolsDone)
            EXPECT_TRUE(IsOneInsertion(c.text, after)) << c.name;
        else
            EXPECT_EQ(after, c.text) << c.name;
    }
}

}  // namespace
}  // namespace qm::desktop
