// The registry primitives: trailing blanks, deletion, the 2047-character read and its
// message, the shared read buffer and the trace lines of the library's form.
#include <gtest/gtest.h>

#include <string>

#include "common/registry_data.h"
#include "platform/trace.h"
#include "support/message_boxes.h"
#include "support/temp_registry.h"

namespace qm {
namespace {

using platform::RootKey;

// SetUp resets the shared read buffers, so no pointer or text carries over from an earlier test.
// TearDown resets the library trace, so tracing never stays on for the next test.
// ScriptedMessageBoxes records every message box.
class RegistryPrimitives : public ::testing::Test {
protected:
    test::TempRegistry registry;
    test::ScriptedMessageBoxes boxes;

    void SetUp() override { ResetRegistryReadBuffers(); }
    void TearDown() override { ResetLibraryTrace(); }

    // Sends the library trace to a file beside the test registry and switches it on; the caller
    // reads the returned path afterwards.
    std::string TraceToFile() {
        std::string path = registry.Dir().File("trace.log");
        TraceState& trace = LibraryTrace();
        trace.path = path;
        trace.on = true;
        return path;
    }
};

// The three-argument form writes below HKEY_LOCAL_MACHINE. Trailing blanks are trimmed and inner
// blanks are kept; all blanks become an empty text, not null.
TEST_F(RegistryPrimitives, WritesStoreTextsWithoutTrailingBlanks) {
    struct Case { const char* written; const char* read; };
    const Case cases[] = {{"Quillmart   ", "Quillmart"}, {"   ", ""}, {"a  b", "a  b"}};
    for (const Case& c : cases) {
        EXPECT_EQ(WriteRegOneData("SOFTWARE\\Test", "Value", c.written), 1);
        const char* read = ReadRegOneData("SOFTWARE\\Test", "Value");
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read, c.read) << "[" << c.written << "]";
    }
    // The key was created on the way, below HKEY_LOCAL_MACHINE only.
    EXPECT_TRUE(platform::KeyExists(RootKey::LocalMachine, "SOFTWARE\\Test"));
    EXPECT_EQ(ReadRegOneData(RootKey::CurrentUser, "SOFTWARE\\Test", "Value"), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A null text deletes the value and still answers 1, both when the value is already absent and
// when the key must first be created.
TEST_F(RegistryPrimitives, WritingNoTextDeletesTheValueAndStillSucceeds) {
    ASSERT_EQ(WriteRegOneData("SOFTWARE\\Test", "Value", "x"), 1);
    EXPECT_EQ(WriteRegOneData("SOFTWARE\\Test", "Value", nullptr), 1);
    EXPECT_EQ(ReadRegOneData("SOFTWARE\\Test", "Value"), nullptr);
    EXPECT_EQ(WriteRegOneData("SOFTWARE\\Test", "Value", nullptr), 1);  // already absent
    EXPECT_EQ(WriteRegOneData("SOFTWARE\\Fresh", "Value", nullptr), 1);  // key created
    EXPECT_TRUE(platform::KeyExists(RootKey::LocalMachine, "SOFTWARE\\Fresh"));
    EXPECT_EQ(ReadRegOneData("SOFTWARE\\Missing", "Value"), nullptr);
}

// Both forms cut a 3000-character value to its first 2047 characters and show one message. The
// caption tells the forms apart: the three-argument form uses the library's caption. A value of
// exactly 2047 characters reads whole with no message.
TEST_F(RegistryPrimitives, ALongValueIsReadAs2047CharactersWithAMessage) {
    const std::string long3000 = std::string(2000, 'x') + std::string(1000, 'y');
    struct Case { RootKey root; bool library; const char* caption; };
    const Case cases[] = {{RootKey::LocalMachine, true, "Quillmart Utility DLL"},
                          {RootKey::CurrentUser, false, "Registry Functions"}};
    for (const Case& c : cases) {
        boxes.Clear();
        ASSERT_EQ(WriteRegOneData(c.root, "SOFTWARE\\Test", "Big", long3000.c_str()), 1);
        const char* read = c.library ? ReadRegOneData("SOFTWARE\\Test", "Big")
                                     : ReadRegOneData(c.root, "SOFTWARE\\Test", "Big");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::string(read), long3000.substr(0, 2047));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "ERROR: More registry data available for sub-key Big.");
        EXPECT_EQ(boxes.Boxes()[0].caption, c.caption);
    }
    // 2047 characters still fit without a message.
    ASSERT_EQ(WriteRegOneData("SOFTWARE\\Test", "Fits", long3000.substr(0, 2047).c_str()), 1);
    boxes.Clear();
    EXPECT_EQ(std::string(ReadRegOneData("SOFTWARE\\Test", "Fits")).size(), 2047u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Reads through the three-argument form return one shared buffer, so the second read overwrites
// the first; a caller must copy a result before the next read. The four-argument form keeps a
// buffer of its own.
TEST_F(RegistryPrimitives, TwoReadsShareOneBufferPerForm) {
    ASSERT_EQ(WriteRegOneData("K", "One", "first"), 1);
    ASSERT_EQ(WriteRegOneData("K", "Two", "second"), 1);
    const char* first = ReadRegOneData("K", "One");
    const char* second = ReadRegOneData("K", "Two");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "second");
    // The programs' form keeps its own buffer.
    const char* program = ReadRegOneData(RootKey::LocalMachine, "K", "One");
    EXPECT_NE(program, first);
    EXPECT_STREQ(first, "second");
    EXPECT_STREQ(program, "first");
}

// A dword value of 2 reads back as the decimal text "2".
TEST_F(RegistryPrimitives, NumbersReadAsDecimalText) {
    ASSERT_EQ(platform::CreateKey(RootKey::CurrentUser, "Software\\Ed"),
              platform::RegResult::Success);
    ASSERT_EQ(platform::SetDword(RootKey::CurrentUser, "Software\\Ed", "Synch Type", 2),
              platform::RegResult::Success);
    EXPECT_STREQ(ReadRegOneData(RootKey::CurrentUser, "Software\\Ed", "Synch Type"), "2");
}

// Only the three-argument form traces. Each write adds one line, with the text before its blanks
// are trimmed. Each null text adds a DELETE line, whose code differs between a value that existed
// and one already gone. The four-argument write adds nothing.
TEST_F(RegistryPrimitives, TheLibraryFormTracesEveryWriteAndEachDeletion) {
    std::string path = TraceToFile();
    WriteRegOneData("SOFTWARE\\Test", "Name", "abc  ");
    WriteRegOneData("SOFTWARE\\Test", "Name", nullptr);
    WriteRegOneData("SOFTWARE\\Test", "Name", nullptr);
    WriteRegOneData(RootKey::LocalMachine, "SOFTWARE\\Test", "Name", "untraced");
    EXPECT_EQ(test::ReadWhole(path),
              "win-dll-main @473 WriteRegOneData, pDirKey SOFTWARE\\Test, pSubKeyName Name, "
              "pSubKeyValue abc  , lRtnOpen 2, ERROR_SUCCESS 0.\r\n"
              "win-dll-main @473 WriteRegOneData, pDirKey SOFTWARE\\Test, pSubKeyName Name, "
              "pSubKeyValue (null), lRtnOpen 0, ERROR_SUCCESS 0.\r\n"
              "win-dll-main @485 WriteRegOneData, DELETE lRtnDelete 0, pSubKeyValue (null).\r\n"
              "win-dll-main @473 WriteRegOneData, pDirKey SOFTWARE\\Test, pSubKeyName Name, "
              "pSubKeyValue (null), lRtnOpen 0, ERROR_SUCCESS 0.\r\n"
              "win-dll-main @485 WriteRegOneData, DELETE lRtnDelete 2, pSubKeyValue (null).\r\n");
}

// A registry path below a regular file can never be created, so both forms answer 0 and a read
// answers null. ResetRegistry runs before setenv, so that the new path takes effect, and again
// afterwards, so that later tests return to the default store.
TEST(RegistryPrimitivesFailure, AKeyThatCannotBeCreatedMakesTheWriteReturn0) {
    test::TempDir dir;
    std::string blocker = dir.Write("file", "not a folder");
    platform::ResetRegistry();
    setenv("QUILLMART_REGISTRY", (blocker + "/registry.db").c_str(), 1);
    EXPECT_EQ(WriteRegOneData("SOFTWARE\\Test", "Value", "x"), 0);
    EXPECT_EQ(WriteRegOneData(RootKey::CurrentUser, "SOFTWARE\\Test", "Value", nullptr), 0);
    EXPECT_EQ(ReadRegOneData("SOFTWARE\\Test", "Value"), nullptr);
    platform::ResetRegistry();
    unsetenv("QUILLMART_REGISTRY");
}

}  // namespace
}  // namespace qm
