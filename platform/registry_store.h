// The settings store: a SQLite database that gives the registry's keys and values, shared
// safely by several processes (WAL, busy time-out, one transaction per write).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace qm::platform {

// The root keys, in the order of their names below.
enum class RootKey { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", ...
std::string_view RootKeyName(RootKey root);
// The root of a full name, compared exactly; nothing for any other text.
std::optional<RootKey> RootKeyFromName(std::string_view name);
// As RootKeyFromName, but ignoring case and also taking HKCR, HKCU, HKLM, HKU, HKCC.
std::optional<RootKey> RootKeyFromUserName(std::string_view name);

// Results in the Windows numbering, so traces show the codes callers expect.
enum class RegResult : int32_t {
    Success = 0,
    NotFound = 2,       // ERROR_FILE_NOT_FOUND: key or value absent
    AccessDenied = 5,   // the database cannot be opened or written
    InvalidName = 123,  // ERROR_INVALID_NAME: empty or over-long key name
    MoreData = 234,     // ERROR_MORE_DATA: the value did not fit the caller's buffer
};

enum class RegType : uint32_t { String = 1, Dword = 4 };  // REG_SZ, REG_DWORD

struct RegValue {
    std::string name;
    RegType type = RegType::String;
    std::string text;      // REG_SZ data, without terminator
    uint32_t number = 0;   // REG_DWORD data
};

// The longest name of one key, as on Windows.
inline constexpr size_t kMaxKeyNameLength = 255;

// The open database of this process. Tests point `path` elsewhere by QUILLMART_REGISTRY and
// call ResetRegistry between cases.
struct RegistryState {
    sqlite3* db = nullptr;
    std::string path;       // the file `db` was opened on
    long openerPid = 0;     // a handle is never used across fork()
    int transactionDepth = 0;
    // Called inside every write transaction just before it commits; tests use it to kill a
    // process in the middle of a write.
    std::function<void()> beforeCommit;
};

RegistryState& Registry();
// Closes the database (if open in this process) and forgets all state.
void ResetRegistry();

// Whether the key exists. A path is the names below the root joined by "\"; empty parts
// (a doubled or trailing "\") are ignored, and the empty path is the root itself.
bool KeyExists(RootKey root, std::string_view path);
// Opens the key, creating it and any missing parents.
RegResult CreateKey(RootKey root, std::string_view path);
// Stores a string value (trailing blanks removed) in an existing key, keeping the place of a
// value that already exists.
RegResult SetString(RootKey root, std::string_view path, std::string_view name,
                    std::string_view text);
RegResult SetDword(RootKey root, std::string_view path, std::string_view name, uint32_t number);
RegResult DeleteValue(RootKey root, std::string_view path, std::string_view name);
// Deletes the key with all its subkeys and values.
RegResult DeleteTree(RootKey root, std::string_view path);

// Reads one value. A string longer than `capacity` bytes gives MoreData with the first
// `capacity` bytes in `out.text`.
RegResult QueryValue(RootKey root, std::string_view path, std::string_view name, size_t capacity,
                     RegValue& out);
// Subkey names in case-insensitive order; nothing when the key is absent.
std::optional<std::vector<std::string>> EnumSubkeys(RootKey root, std::string_view path);
// Values in the order of their creation; nothing when the key is absent.
std::optional<std::vector<RegValue>> EnumValues(RootKey root, std::string_view path);

// Runs `body` as one transaction: every write inside it commits together or not at all.
// `body` returns false to roll back.
RegResult RunInTransaction(const std::function<bool()>& body);

}  // namespace qm::platform
