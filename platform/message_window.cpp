// Window ids with a datagram socket each, posting, waiting, and the foreground record.
#include "platform/message_window.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/session_folder.h"
#include "platform/trace.h"
#include "quillmart/utility.h"

namespace qm::platform {

namespace {

// Maps the ids of this process's windows to their bound sockets. Because the socket's path comes
// from the id alone, another process can post to a window knowing only its number and the session
// folder.
MessageWindowState g_windows;

std::optional<sockaddr_un> WindowAddress(const std::string& folder, uint32_t window) {
    std::string path = JoinPath(folder, "hwnd-" + std::to_string(window));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path together with its ending NUL. Otherwise every call for that
    // window fails, whatever the id.
    if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

uint32_t RandomId() {
    static std::random_device device;
    uint32_t id = 0;
    while (id == 0 || id == 0xFFFFFFFFu) id = static_cast<uint32_t>(device());
    return id;
}

int BindWindow(const std::string& folder, uint32_t window) {
    auto address = WindowAddress(folder, window);
    if (!address) return -1;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    int on = 1;
    // SO_PASSCRED makes the kernel attach each sender's credentials, which ReadDatagram checks.
    // The socket is non-blocking, so draining it never stalls.
    setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    // bind fails when a file of that name is already in the folder; CreateMessageWindow then tries
    // another id.
    if (bind(fd, reinterpret_cast<sockaddr*>(&*address), sizeof *address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads one waiting datagram; false when none is waiting. A datagram of the wrong size or
// from another user is consumed and answered as `*accepted` false.
bool ReadDatagram(int fd, PostedMessage* message, bool* accepted) {
    int32_t body[3] = {};
    iovec part{body, sizeof body};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t got = recvmsg(fd, &header, MSG_DONTWAIT);
    // This covers an empty queue (the non-blocking read finds nothing) as well as real errors;
    // both end the caller's loop of reads.
    if (got < 0) return false;
    bool sameUser = false;
    // Without an SCM_CREDENTIALS part, sameUser stays false and the datagram is dropped.
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_CREDENTIALS) continue;
        ucred credentials{};
        std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
        sameUser = credentials.uid == getuid();
    }
    *accepted = sameUser && got == static_cast<ssize_t>(sizeof body);
    if (!sameUser) WriteTraceF("platform message-window: a message from another user was dropped.");
    if (*accepted) {
        message->message = static_cast<uint32_t>(body[0]);
        message->wParam = body[1];
        message->lParam = body[2];
    }
    return true;
}

}  // namespace

MessageWindowState& MessageWindows() { return g_windows; }

uint32_t CreateMessageWindow() {
    auto folder = SafeRuntimeFolder();
    if (!folder) return 0;
    // Up to 16 random ids are tried. An id this process already holds, or one whose bind fails, is
    // skipped, and 0 is returned after 16 misses.
    for (int attempt = 0; attempt < 16; ++attempt) {
        uint32_t window = RandomId();
        if (g_windows.sockets.count(window)) continue;
        int fd = BindWindow(*folder, window);
        if (fd < 0) continue;
        g_windows.sockets[window] = fd;
        return window;
    }
    return 0;
}

void DestroyMessageWindow(uint32_t window) {
    auto found = g_windows.sockets.find(window);
    if (found == g_windows.sockets.end()) return;
    close(found->second);
    g_windows.sockets.erase(found);
    // The socket file is removed after closing, so a later PostMessage to this id finds nobody and
    // fails. Ids not held by this process are left alone.
    if (auto folder = SafeRuntimeFolder())
        if (auto address = WindowAddress(*folder, window)) unlink(address->sun_path);
}

int MessageWindowFd(uint32_t window) {
    auto found = g_windows.sockets.find(window);
    return found == g_windows.sockets.end() ? -1 : found->second;
}

bool WaitMessage(uint32_t window, int timeoutMs, PostedMessage* message) {
    int fd = MessageWindowFd(window);
    if (fd < 0) return false;
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so wake-ups caused by rejected datagrams or EINTR do not
    // lengthen the wait. For example, with timeoutMs 100 and a foreign datagram at 30 ms, the next
    // poll waits about 70 ms.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        bool accepted = false;
        PostedMessage received;
        // Rejected datagrams are consumed one after another; the first accepted one ends the wait
        // at once, with `message` optional.
        while (ReadDatagram(fd, &received, &accepted))
            if (accepted) {
                if (message) *message = received;
                return true;
            }
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // With timeoutMs 0, the queue is drained once and the call then returns false without
            // polling.
            if (left <= 0) return false;
            wait = static_cast<int>(left);
        }
        pollfd watch{fd, POLLIN, 0};
        // EINTR goes round again and works out the time left; any other poll failure gives false.
        if (poll(&watch, 1, wait) < 0 && errno != EINTR) return false;
    }
}

bool PostMessage(uint32_t window, uint32_t message, int32_t wParam, int32_t lParam) {
    if (window == 0) return false;
    auto folder = SafeRuntimeFolder();
    if (!folder) return false;
    auto address = WindowAddress(*folder, window);
    if (!address) return false;
    // Each post uses a new unbound socket. MSG_DONTWAIT makes a receiver with a full queue fail
    // the post at once instead of blocking the sender.
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int32_t body[3] = {static_cast<int32_t>(message), wParam, lParam};
    ssize_t sent = sendto(fd, body, sizeof body, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&*address),
                          sizeof *address);
    close(fd);
    WriteTraceF("platform PostMessage, window %u, message 0x%x, wParam %d, lParam %d, sent %d.", window,
                message, wParam, lParam, sent == static_cast<ssize_t>(sizeof body) ? 1 : 0);
    return sent == static_cast<ssize_t>(sizeof body);
}

void SetForegroundWindow(uint32_t window) {
    // The id is stored as decimal text in the "foreground" file of the session folder, which every
    // process of the user that uses that folder reads.
    if (auto folder = SafeRuntimeFolder())
        WriteFileAtomically(JoinPath(*folder, "foreground"), std::to_string(window));
}

uint32_t GetForegroundWindow() {
    auto folder = SafeRuntimeFolder();
    if (!folder) return 0;
    // O_NOFOLLOW refuses a symbolic link in place of the file. At most 15 bytes are read, which is
    // enough for any 32-bit id written by SetForegroundWindow.
    int fd = open(JoinPath(*folder, "foreground").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    char text[16] = {};
    ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) return 0;
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

}  // namespace qm::platform

// Every C entry point catches all exceptions so that none crosses into the C caller; a failure
// becomes 0, or nothing.
extern "C" QM_EXPORT uint32_t QmCreateMessageWindow(void) {
    try {
        return qm::platform::CreateMessageWindow();
    } catch (...) {
        return 0;
    }
}

extern "C" QM_EXPORT int QmWaitMessage(uint32_t window, int timeoutMs, uint32_t* message, int32_t* wParam,
                                       int32_t* lParam) {
    qm::platform::PostedMessage received;
    try {
        if (!qm::platform::WaitMessage(window, timeoutMs, &received)) return 0;
    } catch (...) {
        return 0;
    }
    // The out-values are written only on success, and each may be null.
    if (message) *message = received.message;
    if (wParam) *wParam = received.wParam;
    if (lParam) *lParam = received.lParam;
    return 1;
}

extern "C" QM_EXPORT void QmDestroyMessageWindow(uint32_t window) {
    try {
        qm::platform::DestroyMessageWindow(window);
    } catch (...) {
    }
}

extern "C" QM_EXPORT int QmMessageWindowFd(uint32_t window) { return qm::platform::MessageWindowFd(window); }

extern "C" QM_EXPORT int QmPostMessage(uint32_t window, uint32_t message, int32_t wParam, int32_t lParam) {
    try {
        return qm::platform::PostMessage(window, message, wParam, lParam) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

extern "C" QM_EXPORT void QmSetForegroundWindow(uint32_t window) {
    try {
        qm::platform::SetForegroundWindow(window);
    } catch (...) {
    }
}
