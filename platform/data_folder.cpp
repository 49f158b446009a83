// Where the files shipped with the library (pattern files, help pages) are installed.
#include "platform/data_folder.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/environment.h"

namespace qm::platform {

// Asks dladdr which loaded file holds this very function, then climbs two folders from that file.
// For example, a library at /usr/lib/lib.so gives /usr/share/quillmart. The answer is empty when
// dladdr cannot place the address or names no file.
std::string InstalledDataFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&InstalledDataFolder), &info) || !info.dli_fname) return {};
    std::filesystem::path binary(info.dli_fname);
    return (binary.parent_path().parent_path() / "share" / "quillmart").string();
}

std::string ProgramFileOrShipped(const std::string& folder, const std::string& name) {
    std::string inFolder = JoinPath(folder, name);
    // The error_code overloads keep a failed check from throwing. A check that fails counts as a
    // missing file, so the search moves on.
    std::error_code ignored;
    if (std::filesystem::exists(inFolder, ignored)) return inFolder;
    std::string shipped = InstalledDataFolder();
    if (!shipped.empty() && std::filesystem::exists(JoinPath(shipped, name), ignored))
        return JoinPath(shipped, name);
    return inFolder;
}

}  // namespace qm::platform
