// Messages of the tool for a person, on standard error: "quillmart: FILE: what happened".
#pragma once

#include <string>

namespace qm::cli {

// "quillmart: TEXT".
void Say(const std::string& text);
// "quillmart: FILE: TEXT"; without a file like Say.
void SayAbout(const std::string& file, const std::string& text);

// The file the library's messages concern while a command works on it (empty: none).
void SetMessageFile(const std::string& file);
const std::string& MessageFile();

}  // namespace qm::cli
