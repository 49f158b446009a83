// Finding the folder of the editor program `qmeditor`.
#pragma once

#include <string>

namespace qm::session {

inline constexpr const char* kEditorProgram = "qmeditor";

// The editor program's folder, ending in "/", or empty. Looks at the installer's folder, the
// stored "QmEditorDirectory", the program-files folders, and last the folder of the installed
// programs beside the library. Without an editor name the program-files folders are matched
// by the session's data file instead of the program.
std::string GetQmEditorDirectory(const char* editorName, const char* callingFunction);

}  // namespace qm::session
