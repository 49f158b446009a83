// Reading the user's page file and writing results back without ever leaving it damaged.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace qm::cartlink {

// What the page looked like when it was read, to see whether it changed since.
struct PageStamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

PageStamp StampOf(const std::string& path);
bool SameStamp(const PageStamp& a, const PageStamp& b);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

enum class WriteOutcome { Written, CannotWrite };

// Writes `text` as the file's whole new content: a temporary file beside it, flushed, given
// the old file's mode, owner and group, and renamed into place. A file the user may not write
// is refused; on any failure the old file stays as it was.
WriteOutcome ReplaceFile(const std::string& path, std::string_view text);

// The page with `code` put in at `offset`: CR LF before it unless the text before ends in a
// line end, CR LF after it unless the rest begins with one.
std::string InsertAtCursor(std::string_view page, size_t offset, std::string_view code);

// The companion file of an Easy Web Editor page: the extension (from the last ".") becomes
// ".psc"; a name without "." gets it appended.
std::string CompanionPath(const std::string& page);

// The companion's content for a result, or nothing when the result needs none: the pop-up
// script for "&BuyMethod=AddPopUp", else the checkout target's comment. Ends in one zero byte.
std::optional<std::string> CompanionContent(std::string_view result);

// The folder of a path without its last separator, and the name after it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace qm::cartlink
