// One editor at a time, through a lock file in the per-user session folder.
#include "editor/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/environment.h"

namespace qm::editor {

InstanceLock::InstanceLock()
    : path_(qm::platform::JoinPath(qm::platform::RuntimeFolder(), "qmeditor.instance")) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

bool InstanceLock::Acquire() {
    mkdir(qm::platform::RuntimeFolder().c_str(), 0700);
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return true;  // without a lock file no second start can be recognised
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    close(fd_);
    fd_ = -1;
    return false;
}

void InstanceLock::Publish(uint32_t window) {
    if (fd_ < 0) return;
    std::string text = std::to_string(window) + "\n";
    if (ftruncate(fd_, 0) != 0) return;
    if (pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    if (ftruncate(fd_, 0) != 0) {
        // An old window id left behind only costs a message to a closed window.
    }
    close(fd_);
    fd_ = -1;
}

uint32_t InstanceLock::RunningWindow() const {
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buffer[32] = {};
    ssize_t length = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (length <= 0) return 0;
    return static_cast<uint32_t>(std::strtoul(buffer, nullptr, 10));
}

}  // namespace qm::editor
