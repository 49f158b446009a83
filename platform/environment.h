// Environment variables and folders that stand in for the fixed Windows places.
#pragma once

#include <optional>
#include <string>

namespace qm::platform {

// The value of an environment variable, or nothing when it is unset.
std::optional<std::string> GetEnv(const char* name);

// Folder of installed programs ("c:\Program Files" on Windows): QUILLMART_PROGRAM_FILES or /opt.
std::string ProgramFilesFolder();
// Folder for sockets and shared state: QUILLMART_RUNTIME, $XDG_RUNTIME_DIR/quillmart, or
// a per-user folder under /tmp.
std::string RuntimeFolder();
// The settings database: QUILLMART_REGISTRY, else $XDG_DATA_HOME/quillmart/registry.db.
std::string RegistryPath();
// The Windows folder of private-profile files: QUILLMART_WINDIR or
// $XDG_CONFIG_HOME/quillmart/windows.
std::string WindowsFolder();

// Joins a folder and a name with one "/" (either separator already ending the folder counts).
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace qm::platform
