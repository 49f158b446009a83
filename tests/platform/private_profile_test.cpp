// Private-profile files: look-up rules, edits that keep every other byte, whole-file saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/private_profile.h"
#include "support/read_only_folder.h"
#include "support/temp_dir.h"

namespace qm::platform {
namespace {

// Sample holding a comment line, two sections whose names differ only in case, a key with blanks
// around '=', quoted values, a line without '=', a value that is a single quote, and CR LF line
// ends.
const std::string kSample =
    "; UltraEdit settings\r\n"
    "[Settings]\r\n"
    "Version=10.20a\r\n"
    "\r\n"
    "[tools]\r\n"
    "Tool Cmd0 = \"\"/opt/x/tool\" %f\"\r\n"
    "tool menu0='Spaced Menu'\r\n"
    "Junk line without equals\r\n"
    "Tool Cmd1=\"\r\n"
    "\r\n"
    "[Tools]\r\n"
    "Tool Cmd2=second section\r\n";

TEST(PrivateProfile, LooksUpLikeWindows) {
    PrivateProfile profile;
    profile.Parse(kSample);
    // Section and key names match without regard to case.
    EXPECT_EQ(profile.Get("settings", "VERSION").value(), "10.20a");
    // Blanks around keys and values go; one pair of enclosing quotes goes, inner ones stay.
    EXPECT_EQ(profile.Get("Tools", "tool cmd0").value(), "\"/opt/x/tool\" %f");
    // GetRaw trims blanks but keeps every quote.
    EXPECT_EQ(profile.GetRaw("Tools", "Tool Cmd0").value(), "\"\"/opt/x/tool\" %f\"");
    // A pair of single quotes is removed just like double quotes.
    EXPECT_EQ(profile.Get("Tools", "Tool Menu0").value(), "Spaced Menu");
    EXPECT_EQ(profile.Get("Tools", "Tool Cmd1").value(), "\"");  // a lone quote is kept
    // Only the first of two sections of one name counts.
    EXPECT_FALSE(profile.Get("Tools", "Tool Cmd2").has_value());
    // A line without '=' defines no key.
    EXPECT_FALSE(profile.Get("Tools", "Junk line without equals").has_value());
    EXPECT_FALSE(profile.Get("Missing", "Version").has_value());
}

TEST(PrivateProfile, EditsTouchOnlyTheirLines) {
    PrivateProfile profile;
    profile.Parse(kSample);
    // Replacing a value rewrites the line as the original key spelling, '=' and the new value, so
    // the blanks around '=' are dropped.
    profile.Set("TOOLS", "tool cmd0", "\"\"");   // replaced in place, key spelling kept
    profile.Set("Tools", "Tool Cmd5", "new");    // after the section's last entry
    profile.Set("Extra", "Key", "v");            // a new section at the end
    std::string expected = kSample;
    expected.replace(expected.find("Tool Cmd0 = \"\"/opt/x/tool\" %f\""),
                     std::string("Tool Cmd0 = \"\"/opt/x/tool\" %f\"").size(), "Tool Cmd0 =\"\"");
    // The offset of 2 places the new entry after the CR LF that ends "Tool Cmd1", ahead of the
    // blank line before [Tools].
    expected.insert(expected.find("\r\n\r\n[Tools]") + 2, "Tool Cmd5=new\r\n");
    expected += "[Extra]\r\nKey=v\r\n";
    EXPECT_EQ(profile.Text(), expected);
    // Remove matches without regard to case, returns true when it deleted the key, and false once
    // the key is gone.
    EXPECT_TRUE(profile.Remove("extra", "KEY"));
    EXPECT_FALSE(profile.Remove("extra", "KEY"));
}

TEST(PrivateProfile, KeepsLineEndsAndOddBytes) {
    struct Case { const char* name; std::string text, addedEnd; };
    const Case cases[] = {
        {"CR only", "[a]\rx=1\r;c\r", "\r"},
        {"LF only", "[a]\nx=1\n", "\n"},
        {"mixed, no final end", "[a]\nx=1\r\ny=2", "\n"},
        {"NUL bytes", std::string("[a]\r\nx=1\0z\r\n", 13) + std::string("\0\0", 2), "\r\n"},
        {"empty", "", "\r\n"},
    };
    for (const Case& c : cases) {
        PrivateProfile profile;
        profile.Parse(c.text);
        EXPECT_EQ(profile.Text(), c.text) << c.name;
        profile.Set("b", "k", "v");
        std::string text = profile.Text();
        // Every byte before stays; a last line without an end gets the file's line end.
        bool ended = c.text.empty() || c.text.back() == '\r' || c.text.back() == '\n';
        // Parse followed by Text returns the input byte for byte. A Set appends the new section
        // after all existing bytes.
        EXPECT_EQ(text.substr(0, text.find("[b]")), ended ? c.text : c.text + c.addedEnd)
            << c.name;
        EXPECT_NE(text.find("[b]" + c.addedEnd + "k=v" + c.addedEnd), std::string::npos) << c.name;
    }
}

class ProfileFiles : public ::testing::Test {
protected:
    test::TempDir dir;
    // The temporary folder stands in for the Windows folder, where profile files are looked up by
    // name.
    void SetUp() override { setenv("QUILLMART_WINDIR", dir.Path().c_str(), 1); }
    void TearDown() override { unsetenv("QUILLMART_WINDIR"); }
};

TEST_F(ProfileFiles, ReadsAndWritesInTheWindowsFolderByNameWithoutCase) {
    dir.Write("uedit32.ini", kSample);
    // The file name is matched without regard to case, so UEDIT32.INI finds uedit32.ini.
    EXPECT_EQ(PrivateProfilePath("UEDIT32.INI"), dir.File("uedit32.ini"));
    EXPECT_EQ(GetPrivateProfileString("Settings", "Version", "none", "UEDIT32.INI"), "10.20a");
    EXPECT_EQ(GetPrivateProfileString("Settings", "Missing", "none", "UEDIT32.INI"), "none");
    ASSERT_TRUE(WritePrivateProfileString("Settings", "Version", "11.00", "UEDIT32.INI"));
    std::string expected = kSample;
    // Only the bytes of the value change; the rest of the sample stays as it was.
    expected.replace(expected.find("10.20a"), 6, "11.00");
    EXPECT_EQ(test::ReadWhole(dir.File("uedit32.ini")), expected);
    // Writing nullopt deletes the key, so the default comes back.
    ASSERT_TRUE(WritePrivateProfileString("Settings", "Version", std::nullopt, "UEDIT32.INI"));
    EXPECT_EQ(GetPrivateProfileString("Settings", "Version", "gone", "UEDIT32.INI"), "gone");
    // A new file is created, in a Windows folder made when missing.
    setenv("QUILLMART_WINDIR", dir.File("sub/windows").c_str(), 1);
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "V", "NEW.INI"));
    EXPECT_EQ(test::ReadWhole(dir.File("sub/windows/NEW.INI")), "[S]\r\nK=V\r\n");
}

// Saving keeps mode 0640 and leaves exactly one entry in the folder, so no helper file remains.
TEST_F(ProfileFiles, SavingKeepsPermissionsAndLeavesNoTemporaryFile) {
    std::string path = dir.Write("A.INI", "[a]\r\nx=1\r\n");
    chmod(path.c_str(), 0640);
    PrivateProfile profile;
    ASSERT_EQ(profile.Load(path), PrivateProfile::LoadResult::Loaded);
    profile.Set("a", "x", "2");
    ASSERT_TRUE(profile.Save(path));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(test::ReadWhole(path), "[a]\r\nx=2\r\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(ProfileFiles, AReadOnlyFolderFailsAndLeavesTheFileWhole) {
    std::string path = dir.Write("A.INI", "[a]\r\nx=1\r\n");
    // Only the folder is made read-only, but Save still fails with "cannot create", so saving
    // needs to create a file in the folder. The file itself stays unchanged.
    test::ReadOnlyFolder readOnly(dir.Path());
    // A root user can write anyway on some file systems, so the test is skipped there.
    if (!readOnly.Effective()) GTEST_SKIP() << "this file system lets root write anywhere";
    PrivateProfile profile;
    ASSERT_EQ(profile.Load(path), PrivateProfile::LoadResult::Loaded);
    profile.Set("a", "x", "2");
    std::string error;
    EXPECT_FALSE(profile.Save(path, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "3", "A.INI"));
    EXPECT_EQ(test::ReadWhole(path), "[a]\r\nx=1\r\n");
}

TEST_F(ProfileFiles, LoadTellsMissingUnreadableAndTooLarge) {
    PrivateProfile profile;
    EXPECT_EQ(profile.Load(dir.File("none.ini")), PrivateProfile::LoadResult::Missing);
    // Loading a directory reports Unreadable rather than Missing.
    EXPECT_EQ(profile.Load(dir.Path()), PrivateProfile::LoadResult::Unreadable);
    std::string big = dir.File("big.ini");
    // truncate makes a file one byte over kMaxSize without writing its contents.
    ASSERT_EQ(truncate(dir.Write("big.ini", "").c_str(), PrivateProfile::kMaxSize + 1), 0);
    EXPECT_EQ(profile.Load(big), PrivateProfile::LoadResult::TooLarge);
    // A file too large to load makes the lookup return the default.
    EXPECT_EQ(GetPrivateProfileString("a", "b", "fallback", "big.ini"), "fallback");
}

}  // namespace
}  // namespace qm::platform
