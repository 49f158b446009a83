// One editor at a time: a lock file in the per-user session folder that the running editor
// holds and in which it publishes the id of its message window.
#pragma once

#include <cstdint>
#include <string>

namespace qm::editor {

class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process is the only editor (it then holds the lock until it ends).
    bool Acquire();
    // Records this editor's window id for a later second start.
    void Publish(uint32_t window);
    // Lets a new editor start (this one is ending: its session is closed).
    void Release();
    // The window id the running editor published, 0 when none.
    uint32_t RunningWindow() const;

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace qm::editor
