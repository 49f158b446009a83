// One cart link per user: a lock held for the program's life and the shared memory "CartLink"
// that carries the running window's handle and the latest command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::cartlink {

inline constexpr size_t kSharedSize = 65536;
inline constexpr size_t kCommandLineAt = 16;

// The shared memory's name for this runtime folder, so parallel runs never meet.
std::string SharedMemoryName(const std::string& runtimeFolder);

class SingleInstance {
public:
    enum class Role { First, Second, Failed };

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock and maps the memory. `error` gets the message when the role is Failed.
    Role Open(const std::string& runtimeFolder, std::string& error);

    // The first instance stores its window handle (as decimal text) at byte 0.
    void StoreWindow(uint32_t window);
    // The window handle stored by the running instance; waits up to `waitMs` for it to appear.
    uint32_t RunningWindow(int waitMs) const;

    void StoreCommandLine(std::string_view text);
    std::string CommandLine() const;
    // Takes the command line out (read and cleared), so it is processed once.
    std::string TakeCommandLine();

private:
    int lockFd_ = -1;
    int shmFd_ = -1;
    char* view_ = nullptr;
    std::string name_;
    bool first_ = false;
};

}  // namespace qm::cartlink
