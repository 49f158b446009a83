// The editor's version text and the operating system's name, for captions and the library.
#pragma once

#include <string>

namespace qm::editor {

// "major.minor.revision" of the program.
std::string VersionText();
// "QmEditor " and the version text.
std::string WindowCaption();
// The operating system's name, release and version (uname), or
// "Error Getting Version Information" when the query fails.
std::string OperatingSystemText();
// The running program's file, and its folder ending in "/".
std::string ProgramFile();
std::string ProgramFolder();

}  // namespace qm::editor
