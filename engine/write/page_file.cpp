// Writing a rewritten page back into its file (with numbered backups) and cutting the page
// header from results for FrontPage.
#include "engine/write/page_file.h"

#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "platform/trace.h"
#include "engine/model/button_state.h"
#include "engine/model/markers.h"

namespace qm {

namespace {

constexpr size_t npos = std::string_view::npos;

// Position just after the last occurrence of `word`, or 0.
size_t AfterLast(std::string_view text, std::string_view word) {
    size_t after = 0;
    for (size_t at = FindNoCase(text, word); at != npos; at = FindNoCase(text, word, at + 1))
        after = at + word.size();
    return after;
}

// Everything before the last slash or backslash; empty for a bare file name, which the callers
// treat as the current folder.
std::string Folder(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return slash == npos ? std::string() : std::string(path.substr(0, slash));
}

// Reads errno as it stands, so it is built right after the call that failed.
std::string Failure(const std::string& what) { return what + ": " + std::strerror(errno); }

// Keeps the old page as the backup: a second name for the same file, or a copy.
bool KeepBackup(const std::string& pageFile, const std::string& backup, std::string_view old) {
    std::remove(backup.c_str());
    if (::link(pageFile.c_str(), backup.c_str()) == 0) return true;
    int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    bool ok = platform::WriteAll(fd, old);
    ok = ::close(fd) == 0 && ok;
    if (!ok) std::remove(backup.c_str());
    return ok;
}

// Writes `page` beside the page file, keeps `old` as the backup and renames the new file in.
std::string WritePageFile(const std::string& pageFile, std::string_view page, const std::string* oldText) {
    const std::string& old = *oldText;
    std::string folder = Folder(pageFile);
    std::string temp = (folder.empty() ? std::string(".") : folder) + "/.~qmtmpXXXXXX";
    // The temporary file lies in the page's folder, so the rename below replaces the page within
    // one file system.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Failure("Cannot create a file beside " + pageFile);
    struct stat info {};
    // mkstemp creates the file for its owner only; the page's own permission bits are copied when
    // the page exists.
    if (::stat(pageFile.c_str(), &info) == 0) ::fchmod(fd, info.st_mode & 07777);
    bool written = platform::WriteAll(fd, page) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written) {
        std::string failure = Failure("Cannot write " + temp);
        std::remove(temp.c_str());
        return failure;
    }
    ButtonState& state = Buttons();
    // The counter moves on even when the backup fails, so a later attempt uses a new number.
    std::string backup = BackupName(pageFile, state.backupCounter++);
    if (!KeepBackup(pageFile, backup, old)) {
        std::string failure = Failure("Cannot write the backup " + backup);
        std::remove(temp.c_str());
        return failure;
    }
    // The page is touched only here, once the new text and the backup exist; each earlier failure
    // removes the temporary file and leaves the page as it was.
    if (std::rename(temp.c_str(), pageFile.c_str()) != 0) {
        std::string failure = Failure("Cannot replace " + pageFile);
        std::remove(temp.c_str());
        return failure;
    }
    return {};
}

}  // namespace

std::string ReplacePageFile(const std::string& pageFile, std::string_view page) {
    std::ifstream file(pageFile, std::ios::binary);
    if (!file) return Failure("Cannot open " + pageFile);
    std::ostringstream content;
    content << file.rdbuf();
    // Read whole because KeepBackup may have to copy it when linking fails.
    const std::string old = content.str();
    // Backups a former run left are kept: the numbering goes on after them.
    ButtonState& state = Buttons();
    while (std::ifstream(BackupName(pageFile, state.backupCounter))) ++state.backupCounter;
    return WritePageFile(pageFile, page, &old);
}

// Example: "site/shop.page.html" with 3 gives "site/~shop.qmbk3"; the name stops at its first dot.
std::string BackupName(std::string_view pageFile, int number) {
    size_t slash = pageFile.find_last_of("/\\");
    std::string_view base = slash == npos ? pageFile : pageFile.substr(slash + 1);
    base = base.substr(0, base.find('.'));
    std::string folder = Folder(pageFile);
    std::string name = "~" + std::string(base) + ".qmbk" + std::to_string(number);
    return folder.empty() ? name : folder + "/" + name;
}

std::string UpdateHtmlFile(const std::string& pageFile, std::string_view body) {
    WriteTrace("HTML code just before updating HTML file.");
    WriteTrace(body);
    std::ifstream file(pageFile, std::ios::binary);
    if (!file) return Failure("Cannot open " + pageFile);
    std::ostringstream content;
    content << file.rdbuf();
    const std::string old = content.str();

    std::string page;
    // The old text through the '>' of the first body tag is kept; a body tag without '>' keeps the
    // whole old text before the new body.
    size_t bodyTag = FindNoCase(old, markers::kBody);
    if (bodyTag != npos) {
        size_t close = old.find('>', bodyTag);
        page.assign(old, 0, close == npos ? old.size() : close + 1);
        page += body;
        page += "</BODY>\r\n</HTML>\r\n";
    } else {
        page.assign(body);  // a page without a body tag is the new text itself
    }

    std::string failure = WritePageFile(pageFile, page, &old);
    if (!failure.empty()) return failure;
    WriteTrace("HTML code after processing:");
    WriteTrace(body);
    return {};
}

std::string RemoveHeader(std::string_view text) {
    // The cut starts after the latest of the last "</head>", the last "</title>" and the last body
    // tag with the line breaks that follow it.
    size_t start = std::max(AfterLast(text, "</head>"), AfterLast(text, "</title>"));
    size_t bodyTag = 0;
    // bodyTag holds one past the match so that 0 can mean no body tag.
    for (size_t at = FindNoCase(text, "<body"); at != npos; at = FindNoCase(text, "<body", at + 1)) bodyTag = at + 1;
    if (bodyTag) {
        size_t close = text.find('>', bodyTag - 1);
        size_t after = close == npos ? text.size() : close + 1;
        while (after < text.size() && (text[after] == '\r' || text[after] == '\n')) ++after;
        start = std::max(start, after);
    }
    size_t end = FindNoCase(text, "</body", start);
    std::string_view kept = text.substr(start, (end == npos ? text.size() : end) - start);

    std::string out;
    out.reserve(kept.size());
    size_t pos = 0;
    // Copied line by line through each CR LF, e.g. "a\r\n  \r\nb" becomes "a\r\nb"; blanks at the
    // very end are dropped too.
    while (pos < kept.size()) {
        size_t lineEnd = kept.find("\r\n", pos);
        size_t next = lineEnd == npos ? kept.size() : lineEnd + 2;
        out.append(kept.substr(pos, next - pos));
        pos = next;
        if (lineEnd == npos) break;
        // Lines after a CR LF that hold nothing but blanks are dropped.
        while (pos < kept.size()) {
            size_t blanks = pos;
            while (blanks < kept.size() && kept[blanks] == ' ') ++blanks;
            if (blanks == kept.size()) { pos = blanks; break; }
            if (kept.compare(blanks, 2, "\r\n") != 0) break;
            pos = blanks + 2;
        }
    }
    return out;
}

}  // namespace qm
