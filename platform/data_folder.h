// Where the files shipped with the library (pattern files, help pages) are installed.
#pragma once

#include <string>

namespace qm::platform {

// "<prefix>/share/quillmart" beside the folder of the loaded library; empty when unknown.
std::string InstalledDataFolder();

// `name` in `folder` when that file exists, else the shipped copy when that exists, else
// `name` in `folder` all the same.
std::string ProgramFileOrShipped(const std::string& folder, const std::string& name);

}  // namespace qm::platform
