// The editor is started through a watcher: the host forks a short-lived child, which forks
// the watcher and ends at once (so the host keeps no child to reap); the watcher starts the
// editor, reports its process id or start failure to the host through a pipe, and waits for
// it. Only async-signal-safe calls run after fork, on data prepared before.
#include "session/editor_launch.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/session_folder.h"

namespace qm::session {

namespace {

struct WatchPlan {
    const char* program;
    const char* responsePath;
    bool post = false;
    sockaddr_un address{};
    int32_t body[3] = {};
};

std::optional<sockaddr_un> WindowAddress(HWND window) {
    auto folder = platform::SafeRuntimeFolder();
    if (!folder || window == 0) return std::nullopt;
    std::string path = platform::JoinPath(*folder, "hwnd-" + std::to_string(window));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

void WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

// Runs in the watcher: starts the editor, reports {error, pid}, waits, and posts the
// cancellation when the editor died without a response.
[[noreturn]] void Watch(const WatchPlan& plan, int report) {
    int execPipe[2];
    int reply[2] = {0, 0};
    if (pipe2(execPipe, O_CLOEXEC) != 0) {
        reply[0] = errno;
        WriteAll(report, reply, sizeof reply);
        _exit(0);
    }
    pid_t editor = fork();
    if (editor == 0) {
        close(report);
        char* const argv[] = {const_cast<char*>(plan.program), nullptr};
        execv(plan.program, argv);
        int error = errno;
        WriteAll(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    close(execPipe[1]);
    if (editor < 0) reply[0] = errno;
    else if (read(execPipe[0], &reply[0], sizeof reply[0]) != sizeof reply[0]) reply[0] = 0;
    reply[1] = static_cast<int>(editor);
    WriteAll(report, reply, sizeof reply);
    close(report);
    if (reply[0] != 0 || editor < 0) _exit(0);
    int status = 0;
    while (waitpid(editor, &status, 0) < 0 && errno == EINTR) {
    }
    bool normal = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!normal && plan.post && access(plan.responsePath, F_OK) != 0) {
        int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd >= 0)
            sendto(fd, plan.body, sizeof plan.body, MSG_DONTWAIT,
                   reinterpret_cast<const sockaddr*>(&plan.address), sizeof plan.address);
    }
    _exit(0);
}

}  // namespace

Launch LaunchEditor(const std::string& program, const std::string& responsePath, HWND resultsWindow,
                    int32_t wParam) {
    WatchPlan plan{program.c_str(), responsePath.c_str()};
    if (auto address = WindowAddress(resultsWindow)) {
        plan.post = true;
        plan.address = *address;
        plan.body[0] = WM_COMMAND;
        plan.body[1] = wParam;
        plan.body[2] = 0;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return {errno, 0};
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        setsid();
        if (fork() == 0) Watch(plan, report[1]);
        _exit(0);
    }
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        return {ENOMEM, 0};
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int reply[2] = {ENOMEM, 0};
    ssize_t got = 0;
    while ((got = read(report[0], reply, sizeof reply)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got != sizeof reply) return {ENOMEM, 0};
    return {reply[0], static_cast<pid_t>(reply[1])};
}

bool ProcessRuns(pid_t process) { return process > 0 && (kill(process, 0) == 0 || errno == EPERM); }

const char* LaunchFailureText(int error) {
    switch (error) {
    case ENOENT: return "Executing QmEditor: File not found.";
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return "Executing QmEditor: Path not found.";
    case EACCES:
    case EPERM: return "Executing QmEditor: Access denied.";
    case ENOEXEC:
    case EINVAL:
    case ELIBBAD: return "Executing QmEditor: Bad format.";
    default: return "Executing QmEditor: Out of memory or resources.";
    }
}

}  // namespace qm::session
