// Files the user owns, replaced whole: written beside under a temporary name, flushed and
// renamed into place, so a failure at any point leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// Writes all of `data` to the descriptor, going on after interruptions. False on an error.
bool WriteAll(int fd, std::string_view data);

// Replaces (or creates) `path` with `content`, keeping the old file's permissions. On failure
// nothing changes and `error` (when given) says why.
bool ReplaceFileWhole(const std::string& path, std::string_view content, std::string* error = nullptr);

}  // namespace qm::platform
