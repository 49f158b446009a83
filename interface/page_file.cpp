// Page files: reading whole, atomic replacement keeping mode and owner, insertion, companions.
#include "interface/page_file.h"

#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::cartlink {
namespace {

// Writes the temporary file; false (and the file removed) on any failure.
bool WriteTemporary(const std::string& temp, std::string_view text, const struct stat* old) {
    // O_EXCL makes the open fail if a file of that name already exists, instead of writing into
    // it. The file stays at mode 0600 until its final mode is set.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = platform::WriteAll(fd, text);
    if (ok && old) {
        // The owner can only be kept by a process allowed to; the mode always is.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) (void)::fchown(fd, uid_t(-1), old->st_gid);
        // Copies the permission bits together with the setuid, setgid and sticky bits.
        ok = ::fchmod(fd, old->st_mode & 07777) == 0;
    } else if (ok) {
        // The umask can only be read by setting it, so it is put back at once. A new page gets
        // 0666 without the umask bits; for example, umask 022 gives 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ok = ::fchmod(fd, 0666 & ~mask) == 0;
    }
    // The data is flushed to disk before the rename. The close is always attempted, and its
    // failure also counts.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

PageStamp StampOf(const std::string& path) {
    PageStamp stamp;
    struct stat st {};
    // A missing file gives exists false and zeroed fields, so the stamps of two missing files
    // compare equal.
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    return stamp;
}

bool SameStamp(const PageStamp& a, const PageStamp& b) {
    return a.exists == b.exists && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// Reads in 64 KiB pieces. A read error drops the partial text, while an empty file gives an empty
// string rather than nothing.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

WriteOutcome ReplaceFile(const std::string& path, std::string_view text) {
    struct stat old {};
    bool exists = ::stat(path.c_str(), &old) == 0;
    // A page marked read-only is refused even for a user whom the system would let write it.
    if (exists && (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0))
        return WriteOutcome::CannotWrite;
    // The temporary file sits in the same folder, so the rename replaces the page in one step. For
    // example, "/site/page.htm" with process id 1234 gives "/site/.page.htm.qmtmp1234", and a bare
    // "page.htm" gives ".page.htm.qmtmp1234".
    std::string temp = FolderOf(path);
    temp += (temp.empty() && path[0] != '/') ? "" : "/";
    temp += "." + NameOf(path) + ".qmtmp" + std::to_string(::getpid());
    if (!WriteTemporary(temp, text, exists ? &old : nullptr)) return WriteOutcome::CannotWrite;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return WriteOutcome::CannotWrite;
    }
    return WriteOutcome::Written;
}

std::string InsertAtCursor(std::string_view page, size_t offset, std::string_view code) {
    // An offset past the end is clamped, so the code is appended.
    if (offset > page.size()) offset = page.size();
    std::string_view before = page.substr(0, offset), rest = page.substr(offset);
    std::string out(before);
    // For example, page "ab" at offset 1 gives "a", CR LF, the code, CR LF, "b".
    if (before.empty() || (before.back() != '\r' && before.back() != '\n')) out += "\r\n";
    out += code;
    if (rest.empty() || (rest.front() != '\r' && rest.front() != '\n')) out += "\r\n";
    out += rest;
    return out;
}

// Both separator kinds are recognized, so a dot that lies in a folder name is ignored:
// "dir.v/page" gives "dir.v/page.psc", and "page.htm" gives "page.psc".
std::string CompanionPath(const std::string& page) {
    size_t dot = page.rfind('.');
    size_t slash = page.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return page + ".psc";
    return page.substr(0, dot) + ".psc";
}

std::optional<std::string> CompanionContent(std::string_view result) {
    std::string content;
    size_t buy = result.find("&BuyMethod=");
    size_t target = result.find("&ReviewCheckoutTarget=");
    // 11 and 22 are the lengths of the two searched keys. The pop-up case wins over a checkout
    // target, even when both appear.
    if (buy != std::string_view::npos && result.substr(buy + 11, 8) == "AddPopUp") {
        content = "<SCRIPT LANGUAGE='JavaScript'>\r\n<!--//\r\nfunction QuillmartBuy(){\r\nreturn;\r\n}\r\n//-->\r\n</SCRIPT>\r\n";
    } else if (target != std::string_view::npos) {
        // The target's value ends at the first &, double quote or >, and is kept to at most 63
        // characters.
        std::string_view value = result.substr(target + 22);
        value = value.substr(0, value.find_first_of("&\">"));
        if (value.size() > 63) value = value.substr(0, 63);
        content = "<!-- checkouttarget=" + std::string(value) + " -->\r\n";
    } else {
        return std::nullopt;
    }
    // The zero byte is part of the returned content.
    content += '\0';
    return content;
}

// For example, "a/b/c" gives the folder "a/b" and the name "c"; "c" alone gives an empty folder
// and the name "c".
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace qm::cartlink
