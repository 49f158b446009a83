// Replacing a file whole through a temporary file beside it.
#include "platform/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qm::platform {

namespace {

// The old file's permission bits, special bits included, or for a new file 0666 less the umask, so
// umask 022 gives 0644; umask can only be read by setting it, hence the immediate restore.
mode_t NewFileMode(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

}  // namespace

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take only part of the data, so the rest is retried; a zero-byte write counts
        // as failure so the loop cannot spin.
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool ReplaceFileWhole(const std::string& path, std::string_view content, std::string* error) {
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        SetError(error, "cannot create a file beside " + path);
        return false;
    }
    // The mode is set on the 0600 file mkstemp made, and fsync comes before the rename so the
    // renamed file already holds its bytes on disk.
    bool written = ::fchmod(fd, NewFileMode(path)) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!written) SetError(error, "cannot write " + temporary);
    // A close error counts only when nothing failed earlier, so the first message is the one kept.
    if (::close(fd) != 0 && written) {
        written = false;
        SetError(error, "cannot write " + temporary);
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        SetError(error, "cannot replace " + path);
    }
    if (!written) ::unlink(temporary.c_str());
    return written;
}

}  // namespace qm::platform
