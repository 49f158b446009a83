// The editor's version text and the operating system's name.
#include "editor/core/program_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>

namespace qm::editor {

// The text comes from the QM_EDITOR_VERSION macro, fixed when the program is built.
std::string VersionText() { return QM_EDITOR_VERSION; }

std::string WindowCaption() { return "QmEditor " + VersionText(); }

std::string OperatingSystemText() {
    struct utsname names {};
    if (uname(&names) != 0) return "Error Getting Version Information";
    return std::string(names.sysname) + " " + names.release + " (Build " + names.version + ")";
}

std::string ProgramFile() {
    char path[PATH_MAX];
    // readlink does not add a NUL and silently truncates, so the length it returns sets the
    // string's size; one byte of the buffer is kept spare.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    return std::string(path, static_cast<size_t>(length));
}

std::string ProgramFolder() {
    std::string file = ProgramFile();
    if (file.empty()) return "./";
    // The slash is kept: "/opt/qm/qmeditor" gives "/opt/qm/". Without any slash, rfind's npos plus
    // 1 wraps to 0 and the result is "".
    return file.substr(0, file.rfind('/') + 1);
}

}  // namespace qm::editor
