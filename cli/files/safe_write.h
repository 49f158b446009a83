// Writing the files a user owns (pages, backups) whole: a temporary file beside the target,
// synced and renamed into place, so the target is always the old file or the new one. A
// rewritten page keeps its mode and, where allowed, its owner and group.
#pragma once

#include <string>
#include <string_view>

namespace qm::cli {

// Whether the page may not be rewritten without --force: the user cannot write it, or its
// mode gives nobody write permission (as for 0444).
bool IsReadOnly(const std::string& path);

// Writes `text` into `path` whole; the new file takes the mode, owner and group of the file it
// replaces (else mode 0644 less the umask). Returns an empty text, or what failed.
std::string WriteWhole(const std::string& path, std::string_view text);

// Keeps the file `path` as it is now under the name `backup` (replacing an older backup): a
// second name for the same file, or a whole copy renamed into place. Empty, or what failed.
std::string KeepBackup(const std::string& path, const std::string& backup);

// The next free numbered backup of a page: "~NAME.qmbkN" beside it.
std::string NextNumberedBackup(const std::string& path);

// Writes the page with a numbered backup of the old one first. Empty, or what failed.
std::string ReplacePage(const std::string& path, std::string_view text, std::string* backupName = nullptr);

}  // namespace qm::cli
