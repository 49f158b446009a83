// The single instance: the first start holds it, a second sees the first's window and command.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "interface/single_instance.h"

using namespace qm::cartlink;
namespace fs = std::filesystem;

// The first Open in a fresh runtime folder takes the First role and stores a window id. A forked
// child opening the same folder must get Second, read that id and store a command line, which the
// parent then takes. The child reports only through its exit status, since its expectations would
// not reach the parent's results.
TEST(SingleInstance, FirstAndSecondShareWindowAndCommandLine) {
    fs::path runtime = fs::temp_directory_path() / ("cartlink-shm-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    std::string error;
    SingleInstance first;
    ASSERT_EQ(first.Open(runtime.string(), error), SingleInstance::Role::First) << error;
    first.StoreWindow(123456);
    pid_t child = ::fork();
    if (child == 0) {
        SingleInstance second;
        std::string childError;
        bool ok = second.Open(runtime.string(), childError) == SingleInstance::Role::Second &&
                  second.RunningWindow(0) == 123456;
        second.StoreCommandLine(std::string(70000, 'x'));  // longer than the memory: cut, not overrun
        second.StoreCommandLine("/AddModify page.htm");
        // _exit ends the child without running the atexit handlers and test teardown it copied
        // from the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Only the last stored line is taken, and taking it clears the store, so CommandLine() then
    // reads empty.
    EXPECT_EQ(first.TakeCommandLine(), "/AddModify page.htm");
    EXPECT_EQ(first.CommandLine(), "");
    // Different runtime folders must give different shared-memory names, so separate sessions
    // never meet in one segment.
    EXPECT_NE(SharedMemoryName(runtime.string()), SharedMemoryName(runtime.string() + "x"));
    fs::remove_all(runtime);
}
