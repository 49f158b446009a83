// The look-ups that find the editor program's folder.
#include "session/editor_directory.h"

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "platform/environment.h"
#include "platform/trace.h"

namespace qm::session {

namespace {

constexpr const char* kInstallerKey = "SOFTWARE\\NSIS_Tillbench";
constexpr const char* kInstallDir = "Install_Dir";
constexpr const char* kProgramFolders[] = {"Till Bench", "Tillbench", "Qmeditor"};
constexpr const char* kSharedDataFile = "QuillmartUtility.data";

// Adds "/" unless the folder already ends in either slash; an empty folder stays empty, which
// HoldsProgram refuses.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

bool HoldsProgram(const std::string& folder) {
    // The editor program must be executable there, not just present.
    return !folder.empty() && access((folder + kEditorProgram).c_str(), X_OK) == 0;
}

std::string StoredFolder(const char* key, const char* value) {
    const char* text = ReadRegOneData(key, value);
    return text && *text ? WithSlash(text) : std::string();
}

// "<prefix>/bin/" when the library was loaded from "<prefix>/lib".
std::string InstalledProgramsFolder() {
    // dladdr on one of the library's own functions yields the file it was loaded from, so
    // "/opt/q/lib/a.so" gives "/opt/q/bin/".
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&InstalledProgramsFolder), &info) || !info.dli_fname) return {};
    std::filesystem::path library(info.dli_fname);
    return WithSlash((library.parent_path().parent_path() / "bin").string());
}

}  // namespace

std::string GetQmEditorDirectory(const char* editorName, const char* callingFunction) {
    // Tried in order: the installer's folder, the folder kept under the settings key, the program
    // folders under ProgramFilesFolder, then the installed bin folder; the first that fits wins
    // and empty means none.
    std::string installer = StoredFolder(kInstallerKey, kInstallDir);
    bool fromInstaller = HoldsProgram(installer);
    std::string found = fromInstaller ? installer : std::string();
    if (found.empty()) {
        std::string stored = StoredFolder(regkeys::kSettingsKey, regkeys::kQmEditorDirectory);
        if (HoldsProgram(stored)) found = stored;
    } else if (callingFunction && std::string_view(callingFunction) == "QuillmartEditorStart") {
        WriteRegOneData(regkeys::kSettingsKey, regkeys::kQmEditorDirectory, found.c_str());
    }
    bool named = editorName != nullptr;
    for (const char* name : kProgramFolders) {
        if (!found.empty()) break;
        std::string folder = WithSlash(platform::JoinPath(platform::ProgramFilesFolder(), name));
        // These only need the file to exist: the editor program when a name is given, else the
        // shared data file.
        std::string wanted = folder + (named ? kEditorProgram : kSharedDataFile);
        if (access(wanted.c_str(), F_OK) == 0) found = folder;
    }
    if (found.empty() && HoldsProgram(InstalledProgramsFolder())) found = InstalledProgramsFolder();
    // Every call is traced, whether or not a folder was found.
    WriteTraceF("win-dll-main GetQmEditorDirectory, pEditorName %s, pCallingFunction %s, folder %s.",
                editorName ? editorName : "(null)", callingFunction ? callingFunction : "(null)", found.c_str());
    return found;
}

}  // namespace qm::session
