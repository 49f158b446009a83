// The single instance: an flock on a file in the runtime folder decides who is first (it goes
// away with a crashed process, unlike a shared-memory object); the shared memory carries data.
#include "interface/single_instance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace qm::cartlink {
namespace {

// 64-bit FNV-1a over the folder text: each byte is XORed in and then multiplied by the FNV prime.
// Different folders so get different name parts.
uint64_t Fnv1a(std::string_view text) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

void PauseMs(int ms) {
    timespec pause{0, long(ms) * 1000000L};
    ::nanosleep(&pause, nullptr);
}

}  // namespace

// The name is the user id followed by 16 hexadecimal digits of the folder's hash. At most 10 + 10
// + 1 + 16 characters, it fits the 64-byte buffer.
std::string SharedMemoryName(const std::string& runtimeFolder) {
    char name[64];
    std::snprintf(name, sizeof name, "/CartLink-%u-%016llx", unsigned(::getuid()),
                  static_cast<unsigned long long>(Fnv1a(runtimeFolder)));
    return name;
}

// Only the first instance unlinks the shared memory name. The lock file descriptor is closed last,
// which releases the flock after cleanup.
SingleInstance::~SingleInstance() {
    if (view_) ::munmap(view_, kSharedSize);
    if (shmFd_ >= 0) ::close(shmFd_);
    if (first_) ::shm_unlink(name_.c_str());
    if (lockFd_ >= 0) ::close(lockFd_);
}

// The lock decides the role: any failure of the non-blocking flock makes this a second instance.
// Only the first instance sizes and zeroes the memory. A second instance that finds the memory too
// small waits 50 ms once and then gives up.
SingleInstance::Role SingleInstance::Open(const std::string& runtimeFolder, std::string& error) {
    ::mkdir(runtimeFolder.c_str(), 0700);
    std::string lockPath = runtimeFolder + "/CartLink.lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        error = "Failed to map Cart Link.";
        return Role::Failed;
    }
    first_ = ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
    name_ = SharedMemoryName(runtimeFolder);
    shmFd_ = ::shm_open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (shmFd_ < 0 || (first_ && ::ftruncate(shmFd_, kSharedSize) != 0)) {
        error = "Failed to map Cart Link.";
        return Role::Failed;
    }
    struct stat st {};
    if (!first_ && (::fstat(shmFd_, &st) != 0 || size_t(st.st_size) < kSharedSize)) {
        // The first instance has the lock but has not sized the memory yet.
        PauseMs(50);
        if (::fstat(shmFd_, &st) != 0 || size_t(st.st_size) < kSharedSize) {
            // The message carries EINVAL's number because the memory never reached kSharedSize.
            error = "Map View Of File failed with error " + std::to_string(EINVAL) + ".";
            return Role::Failed;
        }
    }
    void* view = ::mmap(nullptr, kSharedSize, PROT_READ | PROT_WRITE, MAP_SHARED, shmFd_, 0);
    if (view == MAP_FAILED) {
        error = "Map View Of File failed with error " + std::to_string(errno) + ".";
        return Role::Failed;
    }
    view_ = static_cast<char*>(view);
    // Zeroing makes the window slot read as 0 and the command line empty until they are stored.
    if (first_) std::memset(view_, 0, kSharedSize);
    return first_ ? Role::First : Role::Second;
}

void SingleInstance::StoreWindow(uint32_t window) {
    char text[kCommandLineAt];
    // A uint32_t needs at most 10 digits, so its text always fits the 16-byte slot with its
    // terminator.
    std::snprintf(text, sizeof text, "%ld", long(window));
    std::memcpy(view_, text, sizeof text);
}

// Polls every 10 ms until a non-zero handle appears or `waitMs` has passed. With waitMs 100 that
// is up to 11 reads; with 0 it reads once. Returns 0 when nothing was stored.
uint32_t SingleInstance::RunningWindow(int waitMs) const {
    for (int waited = 0;; waited += 10) {
        char text[kCommandLineAt + 1] = {};
        std::memcpy(text, view_, kCommandLineAt);
        long window = std::strtol(text, nullptr, 10);
        if (window != 0 || waited >= waitMs) return uint32_t(window);
        PauseMs(10);
    }
}

void SingleInstance::StoreCommandLine(std::string_view text) {
    // One byte is kept for the terminator, so at most 65536 - 16 - 1 = 65519 bytes are stored and
    // longer text is cut.
    size_t room = kSharedSize - kCommandLineAt - 1;
    size_t n = text.size() < room ? text.size() : room;
    std::memcpy(view_ + kCommandLineAt, text.data(), n);
    view_[kCommandLineAt + n] = '\0';
}

std::string SingleInstance::CommandLine() const {
    const char* start = view_ + kCommandLineAt;
    // The strnlen bound keeps the read inside the mapping even without a terminator.
    return std::string(start, ::strnlen(start, kSharedSize - kCommandLineAt));
}

std::string SingleInstance::TakeCommandLine() {
    std::string text = CommandLine();
    // Clearing the first byte makes the next CommandLine() read empty.
    view_[kCommandLineAt] = '\0';
    return text;
}

}  // namespace qm::cartlink
