// Writing the files a user owns (pages, backups) whole: temporary file, sync, rename.
#include "cli/files/safe_write.h"

#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/files/interrupt.h"
#include "engine/write/page_file.h"

namespace qm::cli {

namespace {

// Reads errno at the time of the call, so it describes the most recent failing system call.
std::string Failure(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // Example: "a/b.html" gives "a", "/b.html" gives "/" (the slash is kept), and "b.html" gives
    // ".".
    return slash == std::string::npos ? "." : path.substr(0, slash + 1 == 1 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new temporary file beside `path` ("NAME.qmtmpXXXXXX", hidden); its name goes to the
// interrupt handler. -1 on failure.
int CreateTemporary(const std::string& path, std::string& name) {
    // Example: "a/b.html" becomes "a/.b.html.qmtmpXXXXXX". mkstemp replaces the six X's in place,
    // which is why the string's own buffer is passed.
    name = FolderOf(path) + "/." + NameOf(path) + ".qmtmpXXXXXX";
    // Without the hold, a signal between mkstemp and SetTemporaryFile would leave the new file
    // behind unregistered.
    HoldInterrupts hold;  // the file and its registration come together
    int fd = ::mkstemp(name.data());
    if (fd >= 0) SetTemporaryFile(name);
    return fd;
}

// Gives the new file the mode, owner and group of the file it replaces.
void TakeOwnership(int fd, const std::string& path) {
    struct stat old {};
    // For a target that does not exist yet, umask is read by setting it and putting it back, and
    // mode 0644 less the mask is used.
    if (::stat(path.c_str(), &old) != 0) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0644 & ~mask);
        return;
    }
    // Changing the owner needs privilege. When it fails, the group alone is tried, with -1 leaving
    // the owner unchanged.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    ::fchmod(fd, old.st_mode & 07777);
}

std::string CopyWhole(const std::string& path, const std::string& backup) {
    int in = ::open(path.c_str(), O_RDONLY);
    if (in < 0) return Failure("Cannot read " + path);
    std::string temporary;
    int out = CreateTemporary(backup, temporary);
    if (out < 0) {
        ::close(in);
        return Failure("Cannot create a file beside " + backup);
    }
    TakeOwnership(out, path);
    char buffer[65536];
    bool ok = true;
    // read returns 0 at end of file. A -1 from read or a failed write ends the loop with ok false.
    for (ssize_t got; ok && (got = ::read(in, buffer, sizeof buffer)) != 0;)
        ok = got > 0 && platform::WriteAll(out, std::string_view(buffer, static_cast<size_t>(got)));
    // fsync and close run even after a failure, so the descriptor is always closed. The rename
    // happens only when every step succeeded.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (ok) ok = std::rename(temporary.c_str(), backup.c_str()) == 0;
    std::string failure = ok ? std::string() : Failure("Cannot write the backup " + backup);
    if (!ok) ::unlink(temporary.c_str());
    SetTemporaryFile("");
    return failure;
}

}  // namespace

bool IsReadOnly(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    // A missing file is not read-only. Otherwise it is read-only when access denies this process
    // write permission or no write bit is set at all.
    return ::access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

std::string WriteWhole(const std::string& path, std::string_view text) {
    std::string temporary;
    int fd = CreateTemporary(path, temporary);
    if (fd < 0) return Failure("Cannot create a file beside " + path);
    TakeOwnership(fd, path);
    // The data is synced before the rename, so the name never points at a file whose contents are
    // not yet on disk.
    bool ok = platform::WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    std::string failure = ok ? std::string() : Failure("Cannot write " + path);
    if (!ok) ::unlink(temporary.c_str());
    SetTemporaryFile("");
    return failure;
}

// The linked backup shares the page's inode. It still holds the old content afterwards because
// WriteWhole replaces the page by rename rather than writing into it.
std::string KeepBackup(const std::string& path, const std::string& backup) {
    // A new name linked first and renamed over the old backup: the backup is never missing.
    std::string linked = backup + ".qmlink";
    {
        HoldInterrupts hold;  // the second name never stays behind
        ::unlink(linked.c_str());
        // A leftover ".qmlink" name is unlinked just before this, since link fails when the new
        // name already exists.
        if (::link(path.c_str(), linked.c_str()) == 0) {
            if (std::rename(linked.c_str(), backup.c_str()) == 0) return {};
            ::unlink(linked.c_str());
        }
    }
    // When linking or renaming fails, the page is copied whole instead.
    return CopyWhole(path, backup);
}

std::string NextNumberedBackup(const std::string& path) {
    for (int number = 0;; ++number) {
        std::string name = BackupName(path, number);
        struct stat info {};
        // lstat makes a dangling symbolic link count as taken. Numbers start at 0 and the first
        // free one is returned.
        if (::lstat(name.c_str(), &info) != 0) return name;
    }
}

std::string ReplacePage(const std::string& path, std::string_view text, std::string* backupName) {
    std::string backup = NextNumberedBackup(path);
    std::string failure = KeepBackup(path, backup);
    // If the backup fails, the page is left untouched. backupName is set once the backup exists,
    // even if the write then fails.
    if (!failure.empty()) return failure;
    if (backupName) *backupName = backup;
    return WriteWhole(path, text);
}

}  // namespace qm::cli
