// The per-user session folder and whole-file writes into it.
#include "platform/session_folder.h"

#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.h"

namespace qm::platform {

namespace {

// Makes the folder with mode 0700 and, on ENOENT, its parents first. For "/a/b/c" with only "/a"
// present, c fails, "/a/b" is made, then c is tried again. EEXIST counts as success even for a
// file, which SafeRuntimeFolder then rejects.
bool MakeFolders(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (errno != ENOENT) return false;
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return false;
    if (!MakeFolders(folder.substr(0, slash))) return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::optional<std::string> SafeRuntimeFolder(std::string* problem) {
    std::string folder = RuntimeFolder();
    if (!MakeFolders(folder)) {
        if (problem) *problem = "The session folder " + folder + " cannot be created.";
        return std::nullopt;
    }
    struct stat info{};
    // lstat does not follow a link, so a symbolic link in the folder's place fails as not a
    // folder.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (problem) *problem = "The session folder " + folder + " is not a folder.";
        return std::nullopt;
    }
    if (info.st_uid != getuid()) {
        if (problem) *problem = "The session folder " + folder + " belongs to another user.";
        return std::nullopt;
    }
    // chmod runs only when group or other bits are set.
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        if (problem) *problem = "The session folder " + folder + " is open to other users.";
        return std::nullopt;
    }
    return folder;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    // The process id keeps the temporary names of different processes apart.
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool written = WriteAll(fd, bytes);
    if (close(fd) != 0) written = false;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char block[65536];
    for (;;) {
        ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        // A file of exactly limit bytes is read; one byte more gives nothing.
        if (got < 0 || bytes.size() + static_cast<size_t>(got) > limit) {
            close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(block, static_cast<size_t>(got));
    }
    close(fd);
    return bytes;
}

}  // namespace qm::platform
