// Byte strings, the default message box and the folders that stand in for Windows places.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/trace.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "quillmart/utility.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// A BSTR holds a 4-byte length just before the returned pointer, then the bytes, then two NUL
// bytes after them.
TEST(Bstr, LengthPrefixAndTwoTerminators) {
    const char text[] = {'a', '\0', 'b'};
    BSTR copy = SysAllocStringByteLen(text, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SysStringByteLen(copy), 3u);
    uint32_t prefix;
    // The prefix is read with memcpy because copy - 4 need not be aligned for a uint32_t.
    std::memcpy(&prefix, copy - 4, 4);
    EXPECT_EQ(prefix, 3u);
    EXPECT_EQ(std::memcmp(copy, text, 3), 0);
    EXPECT_EQ(copy[3], '\0');
    EXPECT_EQ(copy[4], '\0');
    SysFreeString(copy);

    // A null source gives zero-filled data. The 7 bytes compared are the 5 data bytes plus the 2
    // terminators, and the literal supplies exactly 7 NULs.
    BSTR zeros = SysAllocStringByteLen(nullptr, 5);
    EXPECT_EQ(SysStringByteLen(zeros), 5u);
    EXPECT_EQ(std::memcmp(zeros, "\0\0\0\0\0\0", 7), 0);
    SysFreeString(zeros);

    BSTR empty = SysAllocStringByteLen("", 0);
    EXPECT_EQ(SysStringByteLen(empty), 0u);
    EXPECT_EQ(empty[0], '\0');
    SysFreeString(empty);
    // Freeing null does nothing, and a null BSTR has length 0.
    SysFreeString(nullptr);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
}

class DefaultMessageBox : public ::testing::Test {
protected:
    // Removing the hook makes ShowMessageBox use its default, and the trace goes to a file in the
    // test's own folder so it can be checked afterwards.
    void SetUp() override {
        QmSetMessageBoxHook(nullptr, nullptr);
        ResetLibraryTrace();
        LibraryTrace().path = dir.File("trace.log");
        LibraryTrace().on = true;
    }
    void TearDown() override {
        unsetenv("QUILLMART_MSGBOX_ANSWER");
        ResetLibraryTrace();
    }
    test::TempDir dir;
};

TEST_F(DefaultMessageBox, AnswersFromTheEnvironmentOrWithTheSafeButton) {
    struct Case { const char* configured; uint32_t style; int answer; };
    // With no variable, the safe button is returned: OK for MB_OK, No for both yes/no styles, and
    // Cancel for OK/Cancel. A configured answer matches without regard to case. An answer naming a
    // button the style lacks, or an unknown word, falls back to the safe button.
    const Case cases[] = {
        {nullptr, MB_OK, IDOK},           {nullptr, MB_YESNO | MB_ICONQUESTION, IDNO},
        {nullptr, MB_YESNOCANCEL, IDNO},  {nullptr, MB_OKCANCEL, IDCANCEL},
        {"no", MB_YESNO, IDNO},           {"cancel", MB_YESNOCANCEL, IDCANCEL},
        {"CANCEL", MB_OKCANCEL, IDCANCEL}, {"no", MB_OK, IDOK},  // no such button: the safe one
        {"maybe", MB_YESNO, IDNO},        {"yes", MB_YESNO, IDYES},
    };
    for (const Case& c : cases) {
        if (c.configured) setenv("QUILLMART_MSGBOX_ANSWER", c.configured, 1);
        else unsetenv("QUILLMART_MSGBOX_ANSWER");
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::ShowMessageBox(0, "Question?", "Caption", c.style), c.answer);
        // The default prints "caption: text" to stderr and also writes it to the trace file.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: Question?\n");
    }
    EXPECT_NE(test::ReadWhole(dir.File("trace.log")).find("Caption: Question?"), std::string::npos);
}

TEST_F(DefaultMessageBox, HookReceivesTheBoxAndNullRestoresTheDefault) {
    struct Seen { std::string text, caption; uint32_t owner = 0, style = 0; } seen;
    // The hook receives the context pointer and the box's four arguments, and its return value
    // becomes the answer.
    QmSetMessageBoxHook([](void* ctx, uint32_t owner, const char* text, const char* caption,
                           uint32_t style) -> int {
        auto* s = static_cast<Seen*>(ctx);
        *s = {text, caption, owner, style};
        return IDNO;
    }, &seen);
    EXPECT_EQ(platform::ShowMessageBox(7, "T", "C", MB_YESNO), IDNO);
    EXPECT_EQ(seen.text, "T");
    EXPECT_EQ(seen.caption, "C");
    EXPECT_EQ(seen.owner, 7u);
    EXPECT_EQ(seen.style, uint32_t{MB_YESNO});
    QmSetMessageBoxHook(nullptr, nullptr);
    testing::internal::CaptureStderr();
    // After a null hook, the default answers again; stderr is captured only to keep the output
    // quiet.
    EXPECT_EQ(platform::ShowMessageBox(0, "T", "C", MB_YESNO), IDNO);  // the default: the safe answer
    testing::internal::GetCapturedStderr();
}

TEST(Environment, FoldersFollowTheirVariables) {
    // Each variable overrides its folder outright.
    setenv("QUILLMART_PROGRAM_FILES", "/srv/programs", 1);
    setenv("QUILLMART_REGISTRY", "/tmp/r.db", 1);
    setenv("QUILLMART_RUNTIME", "/tmp/rt", 1);
    EXPECT_EQ(platform::ProgramFilesFolder(), "/srv/programs");
    EXPECT_EQ(platform::RegistryPath(), "/tmp/r.db");
    EXPECT_EQ(platform::RuntimeFolder(), "/tmp/rt");
    unsetenv("QUILLMART_PROGRAM_FILES");
    unsetenv("QUILLMART_REGISTRY");
    unsetenv("QUILLMART_RUNTIME");
    setenv("XDG_DATA_HOME", "/tmp/data", 1);
    // Without the variables, program files default to /opt and the registry lives in a subfolder
    // of XDG_DATA_HOME.
    EXPECT_EQ(platform::ProgramFilesFolder(), "/opt");
    EXPECT_EQ(platform::RegistryPath(), "/tmp/data/quillmart/registry.db");
    unsetenv("XDG_DATA_HOME");
    // JoinPath adds no separator after an existing trailing backslash, adds '/' otherwise, and
    // gives the bare name for an empty folder.
    EXPECT_EQ(platform::JoinPath("C:\\dir\\", "trace.log"), "C:\\dir\\trace.log");
    EXPECT_EQ(platform::JoinPath("/dir", "trace.log"), "/dir/trace.log");
    EXPECT_EQ(platform::JoinPath("", "trace.log"), "trace.log");
}

}  // namespace
}  // namespace qm
