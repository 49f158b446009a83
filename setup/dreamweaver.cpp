// Language choice, package names and the rewriting of the extension's object file.
#include "setup/dreamweaver.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/environment.h"
#include "platform/whole_file.h"

namespace qm::setup {

namespace {

constexpr size_t kFolderTextLimit = 127;
constexpr size_t kObjectFileLimit = 1u << 20;  // an object file is a few kilobytes
constexpr std::string_view kFileAddress = "file:///";
constexpr std::string_view kArgumentFileLine = "var qmArgumentFile = \"";

std::optional<std::string> ReadObjectFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Reads one byte past the limit, so an oversized file can be told apart from one of exactly
    // the limit.
    std::string text(kObjectFileLimit + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read sets eof and fail but not bad, so only read errors and oversized files are
    // refused.
    if (file.bad() || static_cast<size_t>(file.gcount()) > kObjectFileLimit) return std::nullopt;
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}

std::string ObjectFile(const std::string& extensionFolder) {
    return platform::JoinPath(extensionFolder, "Quillmart.js");
}

}  // namespace

LanguageChoice ChooseLanguage(std::string_view installFolder) {
    LanguageChoice choice;
    // Slashes are tried from the left. When nothing matches, folderText holds the text after the
    // final slash.
    for (size_t slash = installFolder.find('/'); slash != std::string_view::npos;
         slash = installFolder.find('/', slash + 1)) {
        std::string_view after = installFolder.substr(slash + 1);
        choice.folderText = std::string(after.substr(0, kFolderTextLimit));
        for (const Language& language : kLanguages) {
            // This is a prefix match. For example, "C:/Programmi/Macromedia" matches Italian at
            // its first slash, and "Program Files (x86)" would match English.
            if (after.substr(0, std::string_view(language.programFolder).size()) == language.programFolder) {
                choice.language = &language;
                return choice;
            }
        }
    }
    return choice;
}

std::string PrimaryFolder(std::string_view folderText) {
    // For example, "Programmi\Macromedia" gives "Programmi". Text with no separator is returned
    // whole.
    return std::string(folderText.substr(0, folderText.find_first_of("\\/")));
}

std::string PackageName(std::string_view code) { return "dw-" + std::string(code) + ".mxp"; }

bool ReplaceProgramFolders(std::string& text, std::string_view folder) {
    bool found = false;
    for (size_t at = text.find(kFileAddress); at != std::string::npos;
         at = text.find(kFileAddress, at)) {
        found = true;
        size_t start = at + kFileAddress.size();
        // The folder name ends at a separator, or where the address itself ends.
        size_t end = text.find_first_of("\\/\"' \t\r\n", start);
        if (end == std::string::npos) end = text.size();
        text.replace(start, end - start, folder);
        at = start + folder.size();
    }
    return found;
}

int ChangeProgramPath(const std::string& extensionFolder, const std::string& folderName) {
    if (extensionFolder.empty()) return 1;  // no extension folder known: nothing to read
    std::string path = ObjectFile(extensionFolder);
    auto text = ReadObjectFile(path);
    // An unreadable file and an empty file both return 1 without anything being written.
    if (!text || text->empty()) return 1;
    if (!ReplaceProgramFolders(*text, folderName)) return 0;
    return platform::ReplaceFileWhole(path, *text) ? 1 : 0;
}

bool SetArgumentFilePath(const std::string& extensionFolder, const std::string& argumentFile) {
    if (extensionFolder.empty()) return false;
    std::string path = ObjectFile(extensionFolder);
    auto text = ReadObjectFile(path);
    if (!text) return false;
    size_t start = text->find(kArgumentFileLine);
    if (start == std::string::npos) return false;
    start += kArgumentFileLine.size();
    // The value runs up to the first double quote after the marker.
    size_t end = text->find('"', start);
    if (end == std::string::npos) return false;
    std::string escaped;
    // Quotes and backslashes are escaped for the script's string literal: C:\a becomes C:\\a.
    for (char c : argumentFile) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    text->replace(start, end - start, escaped);
    // The whole file is replaced with the edited text.
    return platform::ReplaceFileWhole(path, *text);
}

}  // namespace qm::setup
