// The settings store on SQLite: keys form a tree (one row per key, roots fixed), values hang
// off their key and keep the order of their creation; names compare without case.
#include "platform/registry_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "platform/text.h"
#include "platform/environment.h"

namespace qm::platform {

namespace {

// The one state shared by Db, WriteTransaction, Registry and ResetRegistry; transactionDepth
// counts the WriteTransaction levels now open in this process.
RegistryState g_registry;

// Closes this process's database when the library is unloaded or the program ends.
struct CloseAtUnload {
    // Runs at program end; a handle inherited through fork() is not closed here, since it still
    // serves the parent.
    ~CloseAtUnload() {
        if (g_registry.db && g_registry.openerPid == static_cast<long>(getpid()))
            sqlite3_close(g_registry.db);
        g_registry.db = nullptr;
    }
} g_closeAtUnload;

// Indexed by RootKey's value, so the enum order must match this array, kRootShortNames and the
// fixed ids 1 to 5 in kSchema.
constexpr std::string_view kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                           "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                           "HKEY_CURRENT_CONFIG"};
constexpr std::string_view kRootShortNames[] = {"HKCR", "HKCU", "HKLM", "HKU", "HKCC"};

// Root rows have the fixed ids 1 to 5 and no parent; deleting a parent deletes its subtree
// and values through the foreign keys.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " UNIQUE(parent, name));"
    "CREATE TABLE IF NOT EXISTS vals("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " type INTEGER NOT NULL,"
    " data BLOB,"
    " UNIQUE(key, name));"
    "INSERT OR IGNORE INTO keys(id, parent, name) VALUES"
    " (1, NULL, 'HKEY_CLASSES_ROOT'), (2, NULL, 'HKEY_CURRENT_USER'),"
    " (3, NULL, 'HKEY_LOCAL_MACHINE'), (4, NULL, 'HKEY_USERS'), (5, NULL, 'HKEY_CURRENT_CONFIG');";

// Also bounds UseWal's retries: 15000 / 10 gives 1500 attempts, 10 ms apart.
constexpr int kBusyTimeoutMs = 15000;

// Maps RootKey 0 to 4 onto the root rows 1 to 5; CurrentUser (1) is row 2.
int64_t RootId(RootKey root) { return static_cast<int64_t>(root) + 1; }

// One prepared statement, finalized at the end of its scope.
class Statement {
public:
    // On a failed prepare ok_ stays false, and every later Bind and Step does nothing, so a whole
    // chain of binds is checked once, at Step.
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return ok_; }
    Statement& Bind(int index, int64_t number) {
        ok_ = ok_ && sqlite3_bind_int64(stmt_, index, number) == SQLITE_OK;
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view only has to live for the call.
    Statement& Bind(int index, std::string_view text) {
        ok_ = ok_ && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // String values go in as BLOB; Text reads every column back through sqlite3_column_blob, so
    // they return as the same bytes.
    Statement& BindBlob(int index, std::string_view bytes) {
        ok_ = ok_ && sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Only SQLITE_DONE counts, so Run suits statements that return no rows.
    bool Run() { return Step() == SQLITE_DONE; }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        const void* bytes = sqlite3_column_blob(stmt_, column);
        int size = sqlite3_column_bytes(stmt_, column);
        // A NULL column gives a null pointer and so an empty string.
        return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
                     : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

// Runs every statement of a ";"-separated script; the error text is dropped.
bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Switching to WAL needs a moment alone with the file; another process opening at the same
// instant makes it busy, so it is retried within the busy time-out. A file system without
// WAL support keeps the rollback journal, which is just as safe, only less concurrent.
bool UseWal(sqlite3* db) {
    for (int attempt = 0; attempt < kBusyTimeoutMs / 10; ++attempt) {
        Statement mode(db, "PRAGMA journal_mode=WAL");
        int step = mode.Step();
        // Any row counts, including one naming a mode other than WAL, so a file system that
        // refuses WAL still opens.
        if (step == SQLITE_ROW) return true;
        // Only busy and locked are retried; any other error ends the attempt at once.
        if (step != SQLITE_BUSY && step != SQLITE_LOCKED) return false;
        usleep(10000);
    }
    return false;
}

sqlite3* OpenDatabase(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's per-connection lock, so one handle must not be used by two threads at
    // once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here too.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // Set before UseWal and BEGIN so that their locks wait instead of failing at once.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // foreign_keys is set per connection and makes the ON DELETE CASCADE rules work; BEGIN
    // IMMEDIATE takes the write lock first, so processes creating the schema at the same time take
    // turns.
    bool ready = UseWal(db) && Exec(db, "PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL;") &&
                 Exec(db, "BEGIN IMMEDIATE");
    if (ready) {
        ready = Exec(db, kSchema);
        // The result is true only when both the schema and the COMMIT succeed.
        ready = Exec(db, ready ? "COMMIT" : "ROLLBACK") && ready;
    }
    if (!ready) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The open database, opened on first use. A handle inherited through fork() belongs to the
// parent: it is left alone (never closed here, which would drop the parent's locks) and the
// child opens its own.
sqlite3* Db() {
    RegistryState& state = g_registry;
    long pid = static_cast<long>(getpid());
    // A handle opened by another process id is forgotten, not closed, and its transaction depth
    // with it.
    if (state.db && state.openerPid != pid) {
        state.db = nullptr;
        state.transactionDepth = 0;
    }
    // QUILLMART_REGISTRY is read at each use, so a host that changes it between calls (as the
    // interface tests do) reaches the new database; never in the middle of a transaction.
    std::string path = RegistryPath();
    // A changed path is followed only between transactions; inside one the old database stays in
    // use.
    if (state.db && state.transactionDepth == 0 && path != state.path) {
        sqlite3_close(state.db);
        state.db = nullptr;
    }
    if (!state.db) {
        state.path = path;
        // A failed open leaves db null, so the next call tries again.
        state.db = OpenDatabase(state.path);
        state.openerPid = pid;
    }
    return state.db;
}

// The non-empty names of a path.
std::vector<std::string_view> PathParts(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The "<=" also reads the text after the last "\"; "Software\\\\Qm\\" gives "Software" and
    // "Qm".
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::optional<int64_t> ChildId(sqlite3* db, int64_t parent, std::string_view name) {
    // The column's NOCASE collation makes the name match without regard to case; roots have a NULL
    // parent and are never found here.
    Statement find(db, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
    find.Bind(1, parent).Bind(2, name);
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    return find.Int(0);
}

// The empty path gives the root's id; the first missing part gives nothing.
std::optional<int64_t> FindKey(sqlite3* db, RootKey root, std::string_view path) {
    std::optional<int64_t> id = RootId(root);
    for (std::string_view part : PathParts(path)) {
        id = ChildId(db, *id, part);
        if (!id) break;
    }
    return id;
}

// A write transaction, or a part of the one already running. Commits when Commit() is
// called at the outermost level, else rolls back.
class WriteTransaction {
public:
    // Only the outermost level runs BEGIN; inner levels just raise the depth. A failed BEGIN
    // leaves began_ false and the depth unchanged.
    explicit WriteTransaction(sqlite3* db) : db_(db) {
        RegistryState& state = g_registry;
        outer_ = state.transactionDepth == 0;
        began_ = !outer_ || Exec(db_, "BEGIN IMMEDIATE");
        if (began_) ++state.transactionDepth;
    }
    // Ending without Commit lowers the depth; only the outermost level rolls back, and an inner
    // level leaves the outcome to it.
    ~WriteTransaction() {
        if (!began_ || done_) return;
        --g_registry.transactionDepth;
        if (outer_) Exec(db_, "ROLLBACK");
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool Began() const { return began_; }
    // An inner level reports success without committing. At the outermost level the depth is
    // lowered before beforeCommit runs, and a failed COMMIT is rolled back and reported as false.
    bool Commit() {
        done_ = true;
        --g_registry.transactionDepth;
        if (!outer_) return true;
        if (g_registry.beforeCommit) g_registry.beforeCommit();
        if (Exec(db_, "COMMIT")) return true;
        Exec(db_, "ROLLBACK");
        return false;
    }

private:
    sqlite3* db_;
    bool outer_ = false;
    bool began_ = false;
    bool done_ = false;
};

// Runs one write: `body` gets the database and returns its result; anything but Success
// rolls the transaction back.
template <typename Body>
RegResult Write(Body&& body) {
    sqlite3* db = Db();
    if (!db) return RegResult::AccessDenied;
    WriteTransaction transaction(db);
    if (!transaction.Began()) return RegResult::AccessDenied;
    RegResult result = body(db);
    if (result != RegResult::Success) return result;
    return transaction.Commit() ? RegResult::Success : RegResult::AccessDenied;
}

// Only spaces count: "abc  " gives "abc", and all spaces give an empty view.
std::string_view WithoutTrailingBlanks(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

RegResult StoreValue(RootKey root, std::string_view path, std::string_view name, RegType type,
                     std::string_view text, uint32_t number) {
    return Write([&](sqlite3* db) {
        std::optional<int64_t> key = FindKey(db, root, path);
        if (!key) return RegResult::NotFound;
        // The key must already exist, since nothing here creates it.
        if (*key == RootId(root)) return RegResult::AccessDenied;  // roots hold no values
        // The upsert updates the existing row in place, so it keeps its seq and its place in
        // EnumValues.
        Statement store(db,
                        "INSERT INTO vals(key, name, type, data) VALUES(?1, ?2, ?3, ?4)"
                        " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type,"
                        " data = excluded.data");
        store.Bind(1, *key).Bind(2, name).Bind(3, static_cast<int64_t>(type));
        if (type == RegType::String)
            store.BindBlob(4, text);
        else
            store.Bind(4, static_cast<int64_t>(number));
        return store.Run() ? RegResult::Success : RegResult::AccessDenied;
    });
}

// Reads name, type and data from nameColumn onward; any stored type other than Dword is read as a
// string.
RegValue ValueFromRow(const Statement& row, int nameColumn) {
    RegValue value;
    value.name = row.Text(nameColumn);
    value.type = row.Int(nameColumn + 1) == static_cast<int64_t>(RegType::Dword) ? RegType::Dword
                                                                                 : RegType::String;
    if (value.type == RegType::Dword)
        value.number = static_cast<uint32_t>(row.Int(nameColumn + 2));
    else
        value.text = row.Text(nameColumn + 2);
    return value;
}

}  // namespace

// No range check: root must be one of the five enumerators.
std::string_view RootKeyName(RootKey root) { return kRootNames[static_cast<size_t>(root)]; }

std::optional<RootKey> RootKeyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kRootNames); ++i)
        if (name == kRootNames[i]) return static_cast<RootKey>(i);
    return std::nullopt;
}

std::optional<RootKey> RootKeyFromUserName(std::string_view name) {
    for (size_t i = 0; i < std::size(kRootNames); ++i)
        if (EqualsNoCase(name, kRootNames[i]) || EqualsNoCase(name, kRootShortNames[i]))
            return static_cast<RootKey>(i);
    return std::nullopt;
}

RegistryState& Registry() { return g_registry; }

// Also clears the path, the transaction depth and beforeCommit.
void ResetRegistry() {
    if (g_registry.db && g_registry.openerPid == static_cast<long>(getpid()))
        sqlite3_close(g_registry.db);
    g_registry = RegistryState{};
}

bool KeyExists(RootKey root, std::string_view path) {
    sqlite3* db = Db();
    return db && FindKey(db, root, path).has_value();
}

RegResult CreateKey(RootKey root, std::string_view path) {
    // Every name length is checked before the transaction starts, so an over-long part creates
    // nothing.
    for (std::string_view part : PathParts(path))
        if (part.size() > kMaxKeyNameLength) return RegResult::InvalidName;
    return Write([&](sqlite3* db) {
        int64_t id = RootId(root);
        for (std::string_view part : PathParts(path)) {
            // Existing parts are reused, matched without case; only the missing tail is inserted.
            // The empty path creates nothing and succeeds.
            if (std::optional<int64_t> child = ChildId(db, id, part)) {
                id = *child;
                continue;
            }
            Statement insert(db, "INSERT INTO keys(parent, name) VALUES(?1, ?2)");
            if (!insert.Bind(1, id).Bind(2, part).Run()) return RegResult::AccessDenied;
            id = sqlite3_last_insert_rowid(db);
        }
        return RegResult::Success;
    });
}

RegResult SetString(RootKey root, std::string_view path, std::string_view name,
                    std::string_view text) {
    return StoreValue(root, path, name, RegType::String, WithoutTrailingBlanks(text), 0);
}

RegResult SetDword(RootKey root, std::string_view path, std::string_view name, uint32_t number) {
    return StoreValue(root, path, name, RegType::Dword, {}, number);
}

RegResult DeleteValue(RootKey root, std::string_view path, std::string_view name) {
    return Write([&](sqlite3* db) {
        std::optional<int64_t> key = FindKey(db, root, path);
        if (!key) return RegResult::NotFound;
        Statement remove(db, "DELETE FROM vals WHERE key = ?1 AND name = ?2");
        if (!remove.Bind(1, *key).Bind(2, name).Run()) return RegResult::AccessDenied;
        // When no row was removed the result is NotFound; the transaction still commits, with no
        // change.
        return sqlite3_changes(db) > 0 ? RegResult::Success : RegResult::NotFound;
    });
}

RegResult DeleteTree(RootKey root, std::string_view path) {
    return Write([&](sqlite3* db) {
        std::optional<int64_t> key = FindKey(db, root, path);
        if (!key) return RegResult::NotFound;
        // A root stays; only what it holds goes.
        const char* sql = *key == RootId(root) ? "DELETE FROM keys WHERE parent = ?1"
                                               : "DELETE FROM keys WHERE id = ?1";
        Statement remove(db, sql);
        return remove.Bind(1, *key).Run() ? RegResult::Success : RegResult::AccessDenied;
    });
}

RegResult QueryValue(RootKey root, std::string_view path, std::string_view name, size_t capacity,
                     RegValue& out) {
    sqlite3* db = Db();
    if (!db) return RegResult::AccessDenied;
    std::optional<int64_t> key = FindKey(db, root, path);
    if (!key) return RegResult::NotFound;
    // Reads outside any write transaction.
    Statement find(db, "SELECT name, type, data FROM vals WHERE key = ?1 AND name = ?2");
    find.Bind(1, *key).Bind(2, name);
    if (find.Step() != SQLITE_ROW) return RegResult::NotFound;
    out = ValueFromRow(find, 0);
    // capacity limits only strings: with capacity 4, "abcdef" returns "abcd" and MoreData. A Dword
    // ignores it.
    if (out.type == RegType::String && out.text.size() > capacity) {
        out.text.resize(capacity);
        return RegResult::MoreData;
    }
    return RegResult::Success;
}

std::optional<std::vector<std::string>> EnumSubkeys(RootKey root, std::string_view path) {
    sqlite3* db = Db();
    if (!db) return std::nullopt;
    std::optional<int64_t> key = FindKey(db, root, path);
    if (!key) return std::nullopt;
    Statement list(db, "SELECT name FROM keys WHERE parent = ?1 ORDER BY name COLLATE NOCASE");
    list.Bind(1, *key);
    // An existing key without subkeys gives an empty list, which differs from nothing.
    std::vector<std::string> names;
    while (list.Step() == SQLITE_ROW) names.push_back(list.Text(0));
    return names;
}

std::optional<std::vector<RegValue>> EnumValues(RootKey root, std::string_view path) {
    sqlite3* db = Db();
    if (!db) return std::nullopt;
    std::optional<int64_t> key = FindKey(db, root, path);
    if (!key) return std::nullopt;
    // AUTOINCREMENT never reuses seq, so a value that is deleted and stored again moves to the
    // end.
    Statement list(db, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY seq");
    list.Bind(1, *key);
    std::vector<RegValue> values;
    while (list.Step() == SQLITE_ROW) values.push_back(ValueFromRow(list, 0));
    return values;
}

RegResult RunInTransaction(const std::function<bool()>& body) {
    // Writes made inside body join this transaction as inner levels; false from body gives
    // AccessDenied and rolls them all back.
    return Write([&](sqlite3*) { return body() ? RegResult::Success : RegResult::AccessDenied; });
}

}  // namespace qm::platform
