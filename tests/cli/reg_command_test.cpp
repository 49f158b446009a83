// quillmart reg, run as a user runs it: the sub-commands and their exit codes, export and
// import of REGEDIT4 text, and refused imports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "support/temp_registry.h"

namespace qm {
namespace {

// -1 stays when the tool did not exit normally.
struct ToolRun {
    int exit = -1;
    std::string out, err;
};

// Runs the tool with `args` against the database `registry`.
ToolRun Reg(const std::string& registry, std::vector<std::string> args) {
    // Output and errors go to files in a temporary folder and are read back before the folder goes
    // away. The child sets QUILLMART_REGISTRY so the tool uses the given database. It exits with
    // 127 if execv fails. args is a copy, so the pointers that argv takes from it stay valid until
    // execv.
    test::TempDir capture;
    std::string outPath = capture.File("out"), errPath = capture.File("err");
    // The program's path and the "reg" sub-command come first, so they become argv[0] and argv[1].
    args.insert(args.begin(), {QM_BUILD_DIR "/quillmart", "reg"});
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QUILLMART_REGISTRY", registry.c_str(), 1);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadWhole(outPath),
            test::ReadWhole(errPath)};
}

// Every test gets a fresh temporary registry; Do runs the tool against it.
class RegCommand : public ::testing::Test {
protected:
    test::TempRegistry registry;
    ToolRun Do(std::vector<std::string> args) { return Reg(registry.Path(), std::move(args)); }
};

const char* kKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmart\\FrontPageAddin";

// The steps share one store and run in order, so each depends on those before it. Trailing blanks
// are trimmed, as with "PayPal  ". Roots may be abbreviated, and key and value names match without
// regard to case. 0x10 stored as a dword reads as 16 and lists as dword:00000010, while
// 4294967296, or 2^32, does not fit 32 bits and gives 2. A listing shows subkeys, with a trailing
// backslash, before the values. A second delete answers 1. A root alone gives 2 for delete and 1
// for set, and an unknown root, a missing value name, an unknown verb or no arguments give 2.
TEST_F(RegCommand, SubcommandsAndTheirExitCodes) {
    struct Step { std::vector<std::string> args; int exit; std::string out; };
    const Step steps[] = {
        {{"get", kKey, "ShoppingCart"}, 1, ""},
        {{"set", "HKLM\\SOFTWARE\\Quillmart\\FrontPageAddin", "ShoppingCart", "PayPal  "}, 0, ""},
        {{"get", "hklm\\software\\quillmart\\frontpageaddin", "shoppingcart"}, 0, "PayPal\n"},
        {{"set", kKey, "Count", "0x10", "--dword"}, 0, ""},
        {{"get", kKey, "Count"}, 0, "16\n"},
        {{"set", kKey, "Count", "4294967296", "--dword"}, 2, ""},
        {{"set", std::string(kKey) + "\\Shop7", "MerchantID", "M7"}, 0, ""},
        {{"set", "HKCU\\Software\\Other", "A", "1"}, 0, ""},
        {{"list", kKey}, 0, "Shop7\\\n\"ShoppingCart\"=\"PayPal\"\n\"Count\"=dword:00000010\n"},
        {{"list", "HKLM\\Nothing"}, 1, ""},
        {{"delete", kKey, "Count"}, 0, ""},
        {{"delete", kKey, "Count"}, 1, ""},
        {{"delete", std::string(kKey) + "\\Shop7"}, 0, ""},
        {{"delete", std::string(kKey) + "\\Shop7"}, 1, ""},
        {{"list", kKey}, 0, "\"ShoppingCart\"=\"PayPal\"\n"},
        {{"delete", "HKLM"}, 2, ""},
        {{"delete", "HKLM\\"}, 2, ""},
        {{"set", "HKLM", "A", "1"}, 1, ""},
        {{"get", "HKEY_NOWHERE\\X", "A"}, 2, ""},
        {{"get", kKey}, 2, ""},
        {{"frobnicate", kKey}, 2, ""},
        {{}, 2, ""},
    };
    // The arguments joined by blanks name the failing step in the test messages.
    for (const Step& step : steps) {
        std::string shown;
        for (const std::string& arg : step.args) shown += arg + " ";
        ToolRun run = Do(step.args);
        EXPECT_EQ(run.exit, step.exit) << shown << run.err;
        EXPECT_EQ(run.out, step.out) << shown;
    }
}

// The export starts with the REGEDIT4 header and uses CRLF line ends. Quotes and backslashes
// inside a value are escaped, the unnamed value is written as @, and a value holding a line break
// is written as hex(1) bytes. Importing that text into a database that does not exist yet, then
// exporting it again, must give the same text byte for byte.
TEST_F(RegCommand, ExportThenImportIntoAnEmptyStoreGivesTheSameExport) {
    const std::string shop = std::string(kKey) + "\\Shop7";
    const std::vector<std::vector<std::string>> sets = {
        {kKey, "ShoppingCart", "Quillmart"},
        {kKey, "DefaultSCID", "Shop7"},
        {shop, "MerchantID", "quote\" and back\\slash"},
        {shop, "", "the default value"},
        {shop, "Taxable", "True"},
        {std::string(kKey) + "\\alpha", "Multi", "line one\r\nline two"},
        {"HKCU\\Software\\Ed\\External File Synchronization", "Synch Type", "2", "--dword"},
        {"HKLM\\SOFTWARE\\Quillmart\\Qmconvert\\Custom", "itemPrice", "\xA3 9.99"},
    };
    for (std::vector<std::string> args : sets) {
        args.insert(args.begin(), "set");
        ASSERT_EQ(Do(args).exit, 0);
    }
    // A key with no values, created directly, checks that an export still writes its header line.
    ASSERT_EQ(platform::CreateKey(platform::RootKey::LocalMachine, "SOFTWARE\\Empty"),
              platform::RegResult::Success);

    ToolRun exported = Do({"export"});
    ASSERT_EQ(exported.exit, 0) << exported.err;
    const std::string& text = exported.out;
    EXPECT_EQ(text.rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\r\n", 0), 0u);
    for (const char* expected : {
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty]\r\n\r\n",
             "\"Synch Type\"=dword:00000002\r\n",
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmart\\FrontPageAddin\\Shop7]\r\n"
             "\"MerchantID\"=\"quote\\\" and back\\\\slash\"\r\n"
             "@=\"the default value\"\r\n\"Taxable\"=\"True\"\r\n\r\n",
             "\"Multi\"=hex(1):6c,69,6e,65,20,6f,6e,65,0d,0a,6c,69,6e,65,20,74,77,6f,00\r\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Subkeys in name order: "alpha" before "Shop7".
    EXPECT_LT(text.find("FrontPageAddin\\alpha]"), text.find("FrontPageAddin\\Shop7]"));

    // The second TempDir supplies a database path where no store exists yet.
    std::string file = registry.Dir().Write("all.reg", text);
    test::TempDir other;
    std::string empty = other.File("registry.db");
    ToolRun imported = Reg(empty, {"import", file});
    ASSERT_EQ(imported.exit, 0) << imported.err;
    EXPECT_EQ(Reg(empty, {"export"}).out, text);

    // Exporting one key covers only its own subtree, so DefaultSCID, which is set on the parent,
    // is absent; a key that does not exist exits with 1.
    ToolRun one = Do({"export", shop});
    ASSERT_EQ(one.exit, 0);
    EXPECT_EQ(one.out.find("DefaultSCID"), std::string::npos);
    EXPECT_NE(one.out.find("Taxable"), std::string::npos);
    EXPECT_EQ(Do({"export", "HKLM\\Nothing"}).exit, 1);

    // A root exports as the keys below it, and imports back.
    ToolRun root = Do({"export", "HKCU"});
    // A root exports as the keys below it, and the first of these comes straight after the header.
    ASSERT_EQ(root.exit, 0);
    EXPECT_EQ(root.out.rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n", 0), 0u);
    test::TempDir third;
    std::string rootFile = third.Write("root.reg", root.out);
    ASSERT_EQ(Reg(third.File("registry.db"), {"import", rootFile}).exit, 0);
    EXPECT_EQ(Reg(third.File("registry.db"), {"export"}).out, root.out);
}

// "[-key]" deletes a key together with its subkeys, so HKLM\A disappears with A\Old. "name"=-
// deletes one value. A hex line ending in a backslash continues on the next line, and the joined
// hex(1) value lists as plain text.
TEST_F(RegCommand, ImportAppliesDeletionsAndLongHexLines) {
    ASSERT_EQ(Do({"set", "HKLM\\A\\Old", "V", "1"}).exit, 0);
    ASSERT_EQ(Do({"set", "HKLM\\B", "Gone", "1"}).exit, 0);
    ASSERT_EQ(Do({"set", "HKLM\\B", "Kept", "1"}).exit, 0);
    std::string file = registry.Dir().Write(
        "changes.reg",
        "REGEDIT4\n\n; a comment\n[-HKEY_LOCAL_MACHINE\\A]\n\n[HKLM\\B]\n\"Gone\"=-\n"
        "\"Wrapped\"=hex(1):41,42,\\\n  43,00\n");
    ToolRun run = Do({"import", file});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Do({"list", "HKLM\\A"}).exit, 1);
    EXPECT_EQ(Do({"list", "HKLM\\B"}).out, "\"Kept\"=\"1\"\n\"Wrapped\"=\"ABC\"\n");
}

TEST_F(RegCommand, AMalformedLineIsRefusedWithItsNumberAndChangesNothing) {
    struct Case { const char* label; std::string content; int line; };
    const Case cases[] = {
        {"no header", "REGEDIT5\r\n\r\n[HKLM\\New]\r\n", 1},
        {"empty file", "", 1},
        {"stray text", "REGEDIT4\r\n\r\n[HKLM\\New]\r\n\"x\"=\"1\"\r\nbogus\r\n", 5},
        {"value before any key", "REGEDIT4\r\n\r\n\"x\"=\"1\"\r\n", 3},
        {"bad number", "REGEDIT4\r\n[HKLM\\New]\r\n\"n\"=dword:1234567Z\r\n", 3},
        {"number too long", "REGEDIT4\r\n[HKLM\\New]\r\n\"n\"=dword:123456789\r\n", 3},
        {"open quote", "REGEDIT4\r\n[HKLM\\New]\r\n\"x\"=\"abc\r\n", 3},
        {"text after the quote", "REGEDIT4\r\n[HKLM\\New]\r\n\"x\"=\"abc\" z\r\n", 3},
        {"unknown escape", "REGEDIT4\r\n[HKLM\\New]\r\n\"x\"=\"a\\nb\"\r\n", 3},
        {"unknown root", "REGEDIT4\r\n[HKEY_NOWHERE\\New]\r\n", 2},
        {"root alone", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE]\r\n", 2},
        {"unclosed key", "REGEDIT4\r\n[HKLM\\New\r\n", 2},
        {"binary type", "REGEDIT4\r\n[HKLM\\New]\r\n\"b\"=hex:01,02\r\n", 3},
        {"bad hex in a wrapped line",
         "REGEDIT4\r\n[HKLM\\New]\r\n\"h\"=hex(1):41,\\\r\n  zz\r\n", 3},
        {"key name too long", "REGEDIT4\r\n[HKLM\\" + std::string(256, 'k') + "]\r\n", 2},
    };
    // An existing value makes the unchanged check compare against a store that is not empty.
    ASSERT_EQ(Do({"set", "HKLM\\Existing", "V", "1"}).exit, 0);
    const std::string before = Do({"export"}).out;
    for (const Case& c : cases) {
        std::string file = registry.Dir().Write("bad.reg", c.content);
        ToolRun run = Do({"import", file});
        EXPECT_EQ(run.exit, 2) << c.label;
        EXPECT_NE(run.err.find(" line " + std::to_string(c.line) + ": malformed line"),
                  std::string::npos) << c.label << ": " << run.err;
        EXPECT_EQ(Do({"export"}).out, before) << c.label;
    }
    // A missing import file also exits with 2.
    EXPECT_EQ(Do({"import", registry.Dir().File("missing.reg")}).exit, 2);
}

}  // namespace
}  // namespace qm
