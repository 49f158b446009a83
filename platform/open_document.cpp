// Opening documents and web addresses with the desktop's opener.
#include "platform/open_document.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/trace.h"
#include "platform/environment.h"

extern char** environ;

namespace qm::platform {

namespace {

OpenerState g_openers;

constexpr auto kWaitForOpener = std::chrono::seconds(5);

bool IsWebAddress(const std::string& address) {
    size_t colon = address.find("://");
    return colon != std::string::npos && colon > 1 &&
           address.find_first_of("/\\") > colon;  // a scheme, not a Windows drive letter
}

// For a local file: file not found, path not found, or 0 when it exists.
int CheckLocalFile(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return 0;
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    return stat(folder.c_str(), &info) == 0 ? kOpenFileNotFound : kOpenPathNotFound;
}

int SpawnFailure(int error) {
    switch (error) {
        case ENOMEM: return kOpenOutOfMemory;
        case EACCES:
        case EPERM: return kOpenAccessDenied;
        case ENOEXEC: return kOpenBadFormat;
        case ENOTDIR: return kOpenPathNotFound;
        default: return kOpenFileNotFound;
    }
}

// xdg-open's exit codes: 2 a file that does not exist, 3 a missing tool, 4 the action failed.
int ExitFailure(int status) {
    if (!WIFEXITED(status)) return kOpenBadFormat;
    switch (WEXITSTATUS(status)) {
        case 0: return kOpenDone;
        case 2: return kOpenFileNotFound;
        case 3: return kOpenPathNotFound;
        case 4: return kOpenAccessDenied;
        default: return kOpenBadFormat;
    }
}

// Collects openers that have finished since an earlier call.
void ReapFinished() {
    auto& running = g_openers.running;
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  running.end());
}

}  // namespace

OpenerState& Openers() { return g_openers; }

int OpenDocument(const std::string& address) {
    if (g_openers.hook) {
        int result = g_openers.hook(g_openers.context, address.c_str());
        WriteTraceF("platform OpenDocument, %s through the host, result %d.", address.c_str(), result);
        return result;
    }
    ReapFinished();
    if (!IsWebAddress(address))
        if (int missing = CheckLocalFile(address)) {
            WriteTraceF("platform OpenDocument, %s, result %d.", address.c_str(), missing);
            return missing;
        }
    auto configured = GetEnv("QUILLMART_OPEN");
    std::string opener = configured && !configured->empty() ? *configured : "xdg-open";
    std::string argument = address;
    char* argv[] = {opener.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    int result = error ? SpawnFailure(error) : kOpenDone;
    if (!error) {
        // A desktop opener returns at once; one that stays (a browser started in its place)
        // is left running and collected later.
        auto deadline = std::chrono::steady_clock::now() + kWaitForOpener;
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == pid) result = ExitFailure(status);
        else if (done == 0) g_openers.running.push_back(pid);
    }
    WriteTraceF("platform OpenDocument, %s with %s, result %d.", address.c_str(), opener.c_str(), result);
    return result;
}

}  // namespace qm::platform

extern "C" QM_EXPORT void QmSetOpenDocumentHook(QmOpenDocumentHook hook, void* ctx) {
    auto& openers = qm::platform::Openers();
    openers.hook = hook;
    openers.context = hook ? ctx : nullptr;
}
