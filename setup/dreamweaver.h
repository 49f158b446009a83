// Dreamweaver's side of the installer: the language of the installation, the extension
// packages, and the addresses inside the extension's object file.
#pragma once

#include <string>
#include <string_view>

namespace qm::setup {

struct Language {
    const char* code;           // in the package name "dw-<code>.mxp"
    const char* name;           // shown to the user
    const char* programFolder;  // the system's program folder in that language
};

// English first: the language taken when none is found.
inline constexpr Language kLanguages[] = {
    {"english", "English", "Program Files"},
    {"italian", "Italian", "Programmi"},
};

struct LanguageChoice {
    const Language* language = nullptr;  // none when no folder name matched
    std::string folderText;              // the text after the last "/" looked at (127 at most)
};

// Each "/" of the installation folder starts a text compared with the program folder names;
// the first that begins with one gives the language.
LanguageChoice ChooseLanguage(std::string_view installFolder);

// The folder text up to its first "/" or "\": the primary folder's name.
std::string PrimaryFolder(std::string_view folderText);

// The package file for a language code.
std::string PackageName(std::string_view code);

// Replaces the first folder name after "file:///" in every such address of `text` by `folder`;
// false when the text holds no "file:///".
bool ReplaceProgramFolders(std::string& text, std::string_view folder);

// Rewrites the extension's object file "Quillmart.js" in `extensionFolder` with its program
// addresses under `folderName`. 1 when rewritten or when the file is empty or unreadable,
// 0 when it holds no "file:///" address or cannot be replaced (it is then left as it was).
int ChangeProgramPath(const std::string& extensionFolder, const std::string& folderName);

// Writes the path of the user's argument file into the object file, where the extension
// reads it to start cartlink. False when the file is missing or cannot be replaced.
bool SetArgumentFilePath(const std::string& extensionFolder, const std::string& argumentFile);

}  // namespace qm::setup
