// Private-profile (INI) files: parsing into lines, Windows look-up rules, whole-file saving.
#include "platform/private_profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/environment.h"
#include "platform/text.h"
#include "platform/whole_file.h"

namespace qm::platform {

namespace {

// Only spaces and tabs are trimmed, since Parse has already split off the CR and LF characters.
constexpr std::string_view kBlanks = " \t";

// A line that is all blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The section name of a header line "[name]", or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    // For example, "  [ Mail ]  " gives "Mail" and "[a] x" gives "a". A header without ']' takes
    // everything after the '['.
    std::string_view text = Trim(line);
    if (text.empty() || text.front() != '[') return std::nullopt;
    size_t close = text.find(']');
    return Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The key name of an entry line "key=value", or nothing for blank lines, comments and others.
std::optional<std::string_view> KeyName(std::string_view line) {
    // Lines starting with ';' are comments. The '=' is found in the untrimmed line, so " name =
    // x=y" gives the key "name".
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';' || text.front() == '[') return std::nullopt;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(0, equals));
}

// Everything after the first '=', trimmed: "a = b=c " gives "b=c".
std::string_view RawValue(std::string_view line) { return Trim(line.substr(line.find('=') + 1)); }

// Only a pair of the same quote at both ends is removed: "\"x\"" gives x, while "'x\"" and a lone
// quote stay as they are.
std::string StripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

}  // namespace

PrivateProfile::LoadResult PrivateProfile::Load(const std::string& path) {
    // The lines are cleared first, so any failed load leaves an empty profile.
    // WritePrivateProfileString relies on this to start a new file when the result is Missing.
    lines_.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
    struct stat info {};
    // Folders, devices and other files that are not regular are refused as Unreadable.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return LoadResult::Unreadable;
    }
    // The size is checked before reading and again while reading, since the file can grow in
    // between.
    if (static_cast<unsigned long long>(info.st_size) > kMaxSize) {
        ::close(fd);
        return LoadResult::TooLarge;
    }
    std::string content;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || content.size() + static_cast<size_t>(got) > kMaxSize) {
            ::close(fd);
            return got < 0 ? LoadResult::Unreadable : LoadResult::TooLarge;
        }
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    Parse(content);
    return LoadResult::Loaded;
}

// Each line keeps its own end ("\r\n", "\n" or a lone "\r"), so Text gives back unchanged files
// byte for byte. For example, "a\r\nb" gives {"a","\r\n"} and {"b",""}, and empty text gives no
// lines.
void PrivateProfile::Parse(std::string_view text) {
    lines_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines_.push_back({std::string(text.substr(start)), {}});
            break;
        }
        // Only a CR followed by an LF counts as one end; an LF followed by a CR makes two ends,
        // with an empty line between them.
        size_t endLength = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines_.push_back({std::string(text.substr(start, end - start)),
                          std::string(text.substr(end, endLength))});
        start = end + endLength;
    }
}

// The first section whose trimmed name matches without regard to case wins, and later sections of
// the same name are never searched. Within it, the first matching key is kept while the scan goes
// on to the next header to find sectionEnd.
std::optional<PrivateProfile::Place> PrivateProfile::Find(std::string_view section,
                                                          std::string_view key) const {
    std::string_view wantedSection = Trim(section), wantedKey = Trim(key);
    size_t i = 0;
    while (i < lines_.size()) {
        auto name = SectionName(lines_[i].text);
        if (name && EqualsNoCase(*name, wantedSection)) break;
        ++i;
    }
    if (i == lines_.size()) return std::nullopt;
    Place place;
    place.sectionStart = i;
    for (++i; i < lines_.size() && !SectionName(lines_[i].text); ++i) {
        auto name = KeyName(lines_[i].text);
        if (!place.key && name && EqualsNoCase(*name, wantedKey)) place.key = i;
    }
    // This is the index of the next header, or lines_.size() when the section runs to the end of
    // the file.
    place.sectionEnd = i;
    return place;
}

std::optional<std::string> PrivateProfile::GetRaw(std::string_view section,
                                                  std::string_view key) const {
    auto place = Find(section, key);
    if (!place || !place->key) return std::nullopt;
    return std::string(RawValue(lines_[*place->key].text));
}

std::optional<std::string> PrivateProfile::Get(std::string_view section,
                                               std::string_view key) const {
    auto raw = GetRaw(section, key);
    if (!raw) return std::nullopt;
    return StripQuotes(*raw);
}

// Added lines copy the end of the first line that has one. An empty profile, or one with a single
// unended line, gets "\r\n".
std::string PrivateProfile::NewLineEnd() const {
    for (const Line& line : lines_)
        if (!line.end.empty()) return line.end;
    return "\r\n";
}

void PrivateProfile::EndLastLine() {
    // Gives the last line an end before anything is appended, so the new line does not run on from
    // it.
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = NewLineEnd();
}

// For an existing entry, the text up to and including the first '=' is kept, with the key's
// spacing and case, and the value follows exactly as given. For example, "Name = old" set to new
// becomes "Name =new".
void PrivateProfile::Set(std::string_view section, std::string_view key, std::string_view value) {
    auto place = Find(section, key);
    if (place && place->key) {
        std::string& text = lines_[*place->key].text;
        text = text.substr(0, text.find('=') + 1) + std::string(value);
        return;
    }
    std::string entry = std::string(Trim(key)) + "=" + std::string(value);
    // A missing section is appended at the end of the file as a header line followed by the entry.
    if (!place) {
        EndLastLine();
        std::string end = NewLineEnd();
        lines_.push_back({"[" + std::string(Trim(section)) + "]", end});
        lines_.push_back({entry, end});
        return;
    }
    // After the section's last line that is not blank, so blank lines before the next section
    // stay where they are.
    size_t at = place->sectionEnd;
    while (at > place->sectionStart + 1 && Trim(lines_[at - 1].text).empty()) --at;
    // For example, with lines "[s]", "a=1", "", "", "[t]", sectionEnd is 4 and `at` walks back to
    // 2, so the entry goes right after "a=1". `at` never drops below sectionStart + 1, so at - 1
    // is at least the header.
    std::string end = NewLineEnd();
    // This matters for a section that ends the file on a line with no end.
    if (lines_[at - 1].end.empty()) lines_[at - 1].end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{entry, end});
}

// Only the first matching key of the first matching section is removed; the answer is false when
// there is none.
bool PrivateProfile::Remove(std::string_view section, std::string_view key) {
    auto place = Find(section, key);
    if (!place || !place->key) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*place->key));
    return true;
}

std::string PrivateProfile::Text() const {
    std::string text;
    for (const Line& line : lines_) text += line.text + line.end;
    return text;
}

bool PrivateProfile::Save(const std::string& path, std::string* error) const {
    return ReplaceFileWhole(path, Text(), error);
}

// A name containing a slash is used as a path. Otherwise the Windows folder is searched for an
// entry whose name matches without regard to case, so "WIN.INI" finds "win.ini". The first match
// in readdir order is used, and with no match the name stays as given.
std::string PrivateProfilePath(std::string_view fileName) {
    std::string name(fileName);
    if (name.find('/') != std::string::npos) return name;
    std::string folder = WindowsFolder();
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (EqualsNoCase(entry->d_name, name)) {
                name = entry->d_name;
                break;
            }
        }
        ::closedir(dir);
    }
    return JoinPath(folder, name);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view fileName) {
    PrivateProfile profile;
    // Any failed load (missing, unreadable or too large) gives the fallback, as does a missing
    // section or key.
    if (profile.Load(PrivateProfilePath(fileName)) != PrivateProfile::LoadResult::Loaded)
        return std::string(fallback);
    return profile.Get(section, key).value_or(std::string(fallback));
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value, std::string_view fileName) {
    std::string path = PrivateProfilePath(fileName);
    PrivateProfile profile;
    auto loaded = profile.Load(path);
    // Unreadable and too-large files are not written over, since their contents could not be kept.
    if (loaded != PrivateProfile::LoadResult::Loaded && loaded != PrivateProfile::LoadResult::Missing)
        return false;
    // A null value removes the entry. When there is nothing to remove, the answer is true and no
    // file is written or created.
    if (!value) return !profile.Remove(section, key) || profile.Save(path);
    if (loaded == PrivateProfile::LoadResult::Missing) {
        std::error_code ignored;
        // Makes the folder for a new file. Failure is ignored here and shows up when Save fails.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    }
    profile.Set(section, key, *value);
    return profile.Save(path);
}

}  // namespace qm::platform
