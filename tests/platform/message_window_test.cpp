// Posted messages between windows and processes, the foreground record and the session folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clipboard.h"
#include "platform/message_window.h"
#include "platform/session_folder.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// Points QUILLMART_RUNTIME at a "run" subfolder that does not exist yet. Creating a window makes
// that folder with mode 0700, as the check below shows.
class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_ = dir_.File("run");
        setenv("QUILLMART_RUNTIME", runtime_.c_str(), 1);
    }
    void TearDown() override { unsetenv("QUILLMART_RUNTIME"); }
    test::TempDir dir_;
    std::string runtime_;
};

TEST_F(MessageWindowTest, PostedMessageArrivesFromAnotherProcess) {
    uint32_t window = QmCreateMessageWindow();
    // Window handle 0 means creation failed.
    ASSERT_NE(window, 0u);
    struct stat info{};
    ASSERT_EQ(stat(runtime_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The forked child posts the message and exits 0 only when QmPostMessage returns 1. Reading
    // the message in the parent then shows that posting works across processes.
    pid_t child = fork();
    // The child uses _exit so that it skips the test framework's shutdown work inherited from the
    // parent.
    if (child == 0) _exit(QmPostMessage(window, WM_COMMAND, 2003, -1) == 1 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    uint32_t message = 0;
    int32_t wParam = 0, lParam = 0;
    // A result of 1 means a message was read within the 1000 ms limit, with its three values
    // copied out.
    ASSERT_EQ(QmWaitMessage(window, 1000, &message, &wParam, &lParam), 1);
    EXPECT_EQ(message, static_cast<uint32_t>(WM_COMMAND));
    EXPECT_EQ(wParam, 2003);
    EXPECT_EQ(lParam, -1);
    QmDestroyMessageWindow(window);
    // After destroy, posting gives 0 and a zero-timeout wait gives 0, because the window no longer
    // exists.
    EXPECT_EQ(QmPostMessage(window, WM_QUIT, 0, 0), 0) << "a destroyed window receives nothing";
    EXPECT_EQ(QmWaitMessage(window, 0, &message, nullptr, nullptr), 0);
}

TEST_F(MessageWindowTest, WaitEndsAtTheTimeOutAndAtOnceOnAMessage) {
    uint32_t window = QmCreateMessageWindow();
    auto start = std::chrono::steady_clock::now();
    // With no message queued, the wait returns 0 after about 50 ms. The 45 ms lower bound allows
    // for timer rounding.
    EXPECT_EQ(QmWaitMessage(window, 50, nullptr, nullptr, nullptr), 0);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(45));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    ASSERT_EQ(QmPostMessage(window, WM_QUIT, 1, 2), 1);
    // A live window has a descriptor of 0 or more, and destroying it makes the call return -1.
    EXPECT_GE(QmMessageWindowFd(window), 0);
    start = std::chrono::steady_clock::now();
    // The message was already queued, so the wait ends at once despite its 5000 ms limit.
    EXPECT_EQ(QmWaitMessage(window, 5000, nullptr, nullptr, nullptr), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    QmDestroyMessageWindow(window);
    EXPECT_EQ(QmMessageWindowFd(window), -1);
}

TEST_F(MessageWindowTest, ForegroundRecordKeepsTheLastActivatedWindow) {
    // The record starts at 0. The last value set wins, and a value above 2^31 comes back whole.
    EXPECT_EQ(platform::GetForegroundWindow(), 0u);
    QmSetForegroundWindow(77);
    QmSetForegroundWindow(4000000000u);
    EXPECT_EQ(platform::GetForegroundWindow(), 4000000000u);
}

TEST_F(MessageWindowTest, UnsafeSessionFolderIsRefused) {
    // A folder we own with mode 0755 is tightened to 0700 and accepted. Handed to uid 65534, it is
    // refused with a reason, and both window creation and the file clipboard then fail.
    ASSERT_EQ(mkdir(runtime_.c_str(), 0755), 0);
    // Too open: tightened to 0700 when it is ours.
    ASSERT_TRUE(platform::SafeRuntimeFolder().has_value());
    struct stat info{};
    stat(runtime_.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Changing the owner needs root, so the second half is skipped for other users.
    if (getuid() != 0) GTEST_SKIP() << "handing the folder to another user needs root";
    ASSERT_EQ(chown(runtime_.c_str(), 65534, 65534), 0);
    std::string problem;
    EXPECT_FALSE(platform::SafeRuntimeFolder(&problem).has_value());
    EXPECT_NE(problem.find("belongs to another user"), std::string::npos);
    EXPECT_EQ(QmCreateMessageWindow(), 0u);
    EXPECT_FALSE(platform::SetClipboard(0, {{CF_TEXT, {}, "x"}}));
}

TEST_F(MessageWindowTest, FileClipboardKeepsFormatsAndOwner) {
    using platform::ClipboardItem;
    // The three items are a text holding a newline and a NUL, a private format with empty data,
    // and a format identified by name with id 0.
    ASSERT_TRUE(platform::SetClipboard(42, {ClipboardItem{CF_TEXT, {}, std::string("a\nb\0c", 5)},
                                            ClipboardItem{CF_QUILLMART_PRIVATE, {}, ""},
                                            ClipboardItem{0, "DwHt", "<div>"}}));
    EXPECT_EQ(platform::ClipboardOwner(), 42u);
    EXPECT_EQ(platform::ClipboardText().value_or(""), std::string("a\nb\0c", 5));
    EXPECT_TRUE(platform::ClipboardHasFormat(CF_QUILLMART_PRIVATE));
    // Setting CF_TEXT also makes CF_OEMTEXT present.
    EXPECT_TRUE(platform::ClipboardHasFormat(CF_OEMTEXT));
    // Named formats compare without regard to case, so "dwht" finds "DwHt".
    EXPECT_TRUE(platform::ClipboardHasFormat(0, "dwht"));
    EXPECT_FALSE(platform::ClipboardHasFormat(0, "Other"));
}

}  // namespace
}  // namespace qm
