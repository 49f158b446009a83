// The editor's version text and the operating system's name.
#include "editor/core/program_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>

namespace qm::editor {

std::string VersionText() { return QM_EDITOR_VERSION; }

std::string WindowCaption() { return "QmEditor " + VersionText(); }

std::string OperatingSystemText() {
    struct utsname names {};
    if (uname(&names) != 0) return "Error Getting Version Information";
    return std::string(names.sysname) + " " + names.release + " (Build " + names.version + ")";
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "./";
    std::string text(path, static_cast<size_t>(length));
    return text.substr(0, text.rfind('/') + 1);
}

}  // namespace qm::editor
