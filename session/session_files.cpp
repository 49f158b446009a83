// Writing and reading the session files and the shared record.
#include "session/session_files.h"

#include <cstdlib>
#include <vector>

#include "platform/environment.h"
#include "platform/session_folder.h"

namespace qm::session {

namespace {

// Gives nullopt when no usable session folder exists; `problem` is filled only for callers that
// pass one.
std::optional<std::string> InSessionFolder(const std::string& name, std::string* problem = nullptr) {
    auto folder = platform::SafeRuntimeFolder(problem);
    if (!folder) return std::nullopt;
    return platform::JoinPath(*folder, name);
}

int64_t Number(const std::string& field) { return std::strtoll(field.c_str(), nullptr, 10); }

}  // namespace

std::optional<std::string> NewestHandlePath(std::string* problem) {
    // One file holds the newest handle. The per-handle files add a suffix, so handle 2 uses
    // "QuillmartUtility.data-2" and "QuillmartUtility.response-2".
    return InSessionFolder("QuillmartUtility.data", problem);
}

std::optional<std::string> SharedRecordPath(int32_t handle) {
    return InSessionFolder("QuillmartUtility.data-" + std::to_string(handle));
}

std::optional<std::string> ResponsePath(int32_t handle) {
    return InSessionFolder("QuillmartUtility.response-" + std::to_string(handle));
}

bool WriteSessionFile(const std::string& path, const std::string& text) {
    std::string bytes = text;
    // A NUL terminator is appended; ReadSessionFile cuts the text at the first NUL.
    bytes += '\0';
    return platform::WriteFileAtomically(path, bytes);
}

std::optional<std::string> ReadSessionFile(const std::string& path, size_t limit) {
    // It asks for one byte more than the limit, except when the limit is the largest size_t, where
    // adding one would wrap to 0.
    auto bytes = platform::ReadFileBytes(path, limit == static_cast<size_t>(-1) ? limit : limit + 1);
    if (!bytes) return std::nullopt;
    // Text after an embedded NUL is dropped together with the terminator.
    size_t nul = bytes->find('\0');
    if (nul != std::string::npos) bytes->resize(nul);
    return bytes;
}

std::string BuildSharedRecord(const SharedRecord& record) {
    // The layout is DATA|file|editor|affiliate|type|error|start|end|window|wParam|flags|pageText:
    // twelve fields separated by eleven bars.
    std::string text = "DATA|";
    text += (record.htmlFilename.empty() ? std::string("NoFilename") : record.htmlFilename) + "|";
    text += record.editorName + "|" + record.affiliate + "|";
    for (int64_t number : {int64_t(record.buttonType), int64_t(record.error), record.start, record.end,
                           int64_t(record.resultsWindow), int64_t(record.wParam)})
        text += std::to_string(number) + "|";
    text += std::to_string(record.flags) + "|" + record.pageText;
    return text;
}

SharedRecord ParseSharedRecord(const std::string& text) {
    std::vector<std::string> fields;
    size_t from = 0;
    // At most eleven bar-separated fields are split off; the rest, which may contain bars, becomes
    // the page text.
    while (fields.size() < 11) {
        size_t bar = text.find('|', from);
        if (bar == std::string::npos) break;
        fields.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    fields.push_back(from <= text.size() ? text.substr(from) : std::string());
    // Missing fields are padded with empty strings, which Number turns into 0. "DATA|a.html" gives
    // filename "a.html" and zeros or empties for everything else.
    fields.resize(12);
    SharedRecord record;
    record.htmlFilename = fields[1];
    record.editorName = fields[2];
    record.affiliate = fields[3];
    record.buttonType = static_cast<int32_t>(Number(fields[4]));
    record.error = static_cast<int32_t>(Number(fields[5]));
    record.start = Number(fields[6]);
    record.end = Number(fields[7]);
    record.resultsWindow = static_cast<HWND>(Number(fields[8]));
    record.wParam = static_cast<int32_t>(Number(fields[9]));
    record.flags = static_cast<uint32_t>(Number(fields[10]));
    record.pageText = fields[11];
    return record;
}

}  // namespace qm::session
