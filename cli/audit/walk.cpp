// Walking the site's folder for its pages: sorted, bounded to the site, safe against loops.
#include "cli/audit/walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "cli/output/page_text.h"
#include "platform/text.h"

namespace qm::cli::audit {

namespace {

// `folders` holds device and inode pairs, so a folder reached by several paths is recognized.
// realRoot is the resolved root that Inside compares against.
struct Walker {
    Audit& audit;
    std::string realRoot;
    std::set<std::pair<dev_t, ino_t>> folders;  // folders entered, so no loop is walked twice

    // Every call adds a new index, even for a path seen before. Pages and findings refer to the
    // path only by this index.
    uint32_t Name(const std::string& relative) {
        audit.pages.push_back(relative);
        return static_cast<uint32_t>(audit.pages.size() - 1);
    }
    void Report(const char* kind, const std::string& relative, std::string message) {
        audit.findings.push_back({kind, std::move(message), {{Name(relative), 0, 0}}});
    }
    // A "/" is appended before the prefix test so that /site2 is not inside /site. A root of "/"
    // contains every path.
    bool Inside(const std::string& real) const {
        return real == realRoot || real.starts_with(realRoot == "/" ? realRoot : realRoot + "/");
    }
    void Folder(const std::string& relative, const struct stat& info);
    void Entry(const std::string& relative);
    void Page(const std::string& relative);
};

// A folder's entries sorted by name, with their types as the folder lists them (DT_UNKNOWN
// where the file system does not say).
std::vector<std::pair<std::string, unsigned char>> SortedNames(const std::string& path, int& error) {
    std::vector<std::pair<std::string, unsigned char>> names;
    DIR* dir = opendir(path.c_str());
    // On failure the error is handed back and the list is empty. Errors from readdir are not told
    // apart from the end of the folder.
    if (!dir) { error = errno; return names; }
    while (dirent* entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
        names.emplace_back(entry->d_name, entry->d_type);
    }
    closedir(dir);
    // Sorting by name bytes gives the same page order on every run.
    std::sort(names.begin(), names.end());
    return names;
}

// An empty folder means the root, so top-level names get no leading slash.
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

void Walker::Folder(const std::string& relative, const struct stat& info) {
    // The insert fails when this folder was already entered, which can only happen through a link.
    if (!folders.insert({info.st_dev, info.st_ino}).second) {
        Report("link-loop", relative, "this folder is reached again through a symbolic link; not walked twice");
        return;
    }
    int error = 0;
    std::vector<std::pair<std::string, unsigned char>> names = SortedNames(Join(audit.root, relative), error);
    // The root's relative path is empty, so the finding names it ".".
    if (error) Report("unreadable", relative.empty() ? "." : relative, std::string("folder: ") + std::strerror(error));
    for (const auto& [name, type] : names) {
        // A regular file the folder says is one needs no look of its own (most pages).
        if (type == DT_REG) {
            if (IsPageName(name)) Page(Join(relative, name));
        } else {
            Entry(Join(relative, name));
        }
    }
}

void Walker::Page(const std::string& relative) {
    // At top level rfind gives npos, and npos + 1 wraps to 0, so `base` is the whole name.
    std::string base = relative.substr(relative.rfind('/') + 1);
    uint32_t index = Name(relative);
    audit.toRead.push_back(index);
    if (base.find(' ') != std::string::npos || !IsValidUtf8(base))
        audit.findings.push_back({"awkward-name", "a web address of this page needs escapes ("
                                  "blanks or bytes that are not UTF-8 in its name)", {{index, 0, 0}}});
}

void Walker::Entry(const std::string& relative) {
    const std::string path = Join(audit.root, relative);
    struct stat info {};
    // lstat looks at the link itself, not its target.
    if (lstat(path.c_str(), &info) != 0) return Report("unreadable", relative, std::strerror(errno));
    if (S_ISLNK(info.st_mode)) {
        char real[PATH_MAX];
        // realpath resolves the whole chain. A dangling link is reported only when it has a page
        // name.
        if (!realpath(path.c_str(), real)) {
            if (errno == ELOOP) return Report("link-loop", relative, "symbolic link loop");
            if (IsPageName(relative)) Report("unreadable", relative, std::string("link: ") + std::strerror(errno));
            return;
        }
        // stat follows the link, so `info` now describes the target.
        if (stat(path.c_str(), &info) != 0) return Report("unreadable", relative, std::strerror(errno));
        if (!Inside(real)) {
            // Outside targets are reported only for folders and page names.
            if (S_ISDIR(info.st_mode) || IsPageName(relative))
                Report("link-outside", relative, std::string("points to ") + real + ", outside the site");
            return;
        }
        // A link to a page of the site: the page is audited once, under its own name.
        if (S_ISREG(info.st_mode) && IsPageName(real)) return;
    }
    // A linked folder inside the site is walked with its target's device and inode, so loop
    // detection still holds.
    if (S_ISDIR(info.st_mode)) return Folder(relative, info);
    if (!IsPageName(relative)) return;
    // For example, a FIFO named x.html.
    if (!S_ISREG(info.st_mode)) return Report("unreadable", relative, "not a regular file");
    Page(relative);
}

}  // namespace

// The last dot is used. A slash after it means the dot belongs to a folder name, so "a.b/c" is
// false. The comparison ignores case, so "INDEX.HTM" is true.
bool IsPageName(const std::string& name) {
    static constexpr const char* kExtensions[] = {".htm", ".html", ".shtml", ".php", ".asp", ".cfm"};
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
    std::string extension = name.substr(dot);
    for (const char* known : kExtensions)
        if (EqualsNoCase(extension, known)) return true;
    return false;
}

bool WalkSite(Audit& audit) {
    struct stat info {};
    char real[PATH_MAX];
    if (stat(audit.root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !realpath(audit.root.c_str(), real))
        return false;
    // realRoot comes from realpath, so Inside compares resolved paths on both sides.
    Walker walker{audit, real, {}};
    walker.Folder("", info);
    return true;
}

}  // namespace qm::cli::audit
