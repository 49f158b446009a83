// The session files in the per-user session folder: the newest handle, the shared record of
// each handle and the editor's response. Each is text and one NUL byte, written whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "quillmart/utility.h"

namespace qm::session {

// The longest response a host reads back beyond twice its page; a longer one is refused as
// damaged.
inline constexpr size_t kResponseLimit = 16u << 20;

// Paths in the session folder; nothing when the folder is unusable (`problem` says why).
std::optional<std::string> NewestHandlePath(std::string* problem = nullptr);
std::optional<std::string> SharedRecordPath(int32_t handle);
std::optional<std::string> ResponsePath(int32_t handle);

// Writes the text and its NUL byte under a temporary name and renames it into place.
bool WriteSessionFile(const std::string& path, const std::string& text);
// The text of a session file up to its first NUL byte; nothing when missing or too long.
std::optional<std::string> ReadSessionFile(const std::string& path, size_t limit = static_cast<size_t>(-1));

// The shared record's fields.
struct SharedRecord {
    std::string htmlFilename, editorName, affiliate;
    int32_t buttonType = 0, error = 0;
    int64_t start = 0, end = 0;
    HWND resultsWindow = 0;
    int32_t wParam = 0;
    uint32_t flags = 0;
    std::string pageText;
};

// "DATA|file|editor|affiliate|type|error|start|end|window|wParam|flags|page".
std::string BuildSharedRecord(const SharedRecord& record);
// Splits at "|" into at most 12 fields, the last keeping any further "|"; missing fields are
// empty and missing numbers 0.
SharedRecord ParseSharedRecord(const std::string& text);

}  // namespace qm::session
