// The per-user session folder (the runtime folder): created 0700, refused when another user
// owns it or others may enter it; its files are written whole, 0600, under a temporary name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace qm::platform {

// The runtime folder, created when missing; nothing when it cannot be made or is not safe
// (another owner, or open to group or others). `problem` receives why.
std::optional<std::string> SafeRuntimeFolder(std::string* problem = nullptr);

// Writes `bytes` to `path` whole: a temporary file beside it (0600), then a rename. False when
// any step failed; the old file is then unchanged.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// The bytes of a file, refusing symbolic links; nothing when it cannot be read or is longer
// than `limit` bytes.
std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit = static_cast<size_t>(-1));

}  // namespace qm::platform
