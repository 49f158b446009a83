// Private-profile (INI) files with the Windows semantics: sections and keys compared without
// regard to case, every line that is not changed kept byte for byte, and the whole file written
// under a temporary name and renamed into place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// One INI file held in memory. Changes made with Set and Remove touch only the lines they name;
// Save writes every change at once, so a batch of changes lands whole or not at all.
class PrivateProfile {
public:
    // Files larger than this are refused rather than read into memory.
    static constexpr size_t kMaxSize = 32u << 20;

    enum class LoadResult { Loaded, Missing, Unreadable, TooLarge };

    // Reads `path`. A missing file gives an empty profile (Save creates it).
    LoadResult Load(const std::string& path);
    // Takes `text` as the file's content.
    void Parse(std::string_view text);

    // The value as GetPrivateProfileString gives it: blanks around it removed and one pair of
    // enclosing quotes (double or single) taken off. Nothing when the section or key is absent.
    // With duplicate sections or keys the first one counts.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // The text after "=" as stored, blanks around it removed, quotes kept.
    std::optional<std::string> GetRaw(std::string_view section, std::string_view key) const;

    // Stores `value` as written (no quoting added): replaces the key's line in the first such
    // section, or adds the key after the section's last entry, or adds the section at the end.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Deletes the key's line; false when there was none.
    bool Remove(std::string_view section, std::string_view key);

    // The whole file as it would be saved.
    std::string Text() const;
    // Writes the whole file beside `path` under a temporary name, flushes it and renames it into
    // place, keeping the old file's permissions. On failure the old file is untouched and
    // `error` (when given) says why.
    bool Save(const std::string& path, std::string* error = nullptr) const;

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r" or empty (last line without one)
    };
    struct Place {
        size_t sectionStart = 0;  // index of the section's header line
        size_t sectionEnd = 0;    // index past the section's last line
        std::optional<size_t> key;
    };

    std::optional<Place> Find(std::string_view section, std::string_view key) const;
    std::string NewLineEnd() const;
    void EndLastLine();

    std::vector<Line> lines_;
};

// The full path of a private-profile file named without a folder: in the Windows folder
// (QUILLMART_WINDIR, else $XDG_CONFIG_HOME/quillmart/windows), matching an existing file's name
// without regard to case as Windows does.
std::string PrivateProfilePath(std::string_view fileName);

// GetPrivateProfileString: the value, or `fallback` when the file, section or key is absent.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view fileName);
// WritePrivateProfileString: with `value` absent the key is deleted. Returns false when the
// file cannot be read or written (it is then left as it was).
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value, std::string_view fileName);

}  // namespace qm::platform
