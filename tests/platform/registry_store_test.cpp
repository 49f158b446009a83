// The settings store: key and value semantics, transactions, and several processes at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry_store.h"
#include "support/temp_registry.h"

namespace qm::platform {
namespace {

// Every test here works under the local-machine root; HKLM is only a short name for it.
constexpr RootKey HKLM = RootKey::LocalMachine;

// The fixture gives each test its own store through the TempRegistry member, and its two helpers
// read through the same public calls the tests check.
class RegistryStore : public ::testing::Test {
protected:
    // Its Path is the database file the tests use by default, and the fresh-database test points
    // the environment variable back at it when it ends.
    test::TempRegistry registry;

    // Passes SIZE_MAX as the buffer size so the whole text comes back; a smaller size can cut it,
    // as the MoreData test shows. A failed query is recorded with the value's name, and the test
    // goes on with whatever text the value holds.
    std::string Text(std::string_view path, std::string_view name) {
        RegValue value;
        EXPECT_EQ(QueryValue(HKLM, path, name, SIZE_MAX, value), RegResult::Success) << name;
        return value.text;
    }
    // Keeps only the names, in the order EnumValues gives them. Calling value() on an empty
    // result, for a missing key or an unreachable store, throws, and that fails the test.
    std::vector<std::string> ValueNames(std::string_view path) {
        std::vector<std::string> names;
        std::vector<RegValue> values = EnumValues(HKLM, path).value();
        for (const RegValue& value : values) names.push_back(value.name);
        return names;
    }
};

// CreateKey builds every missing level in one call. Lookups fold case, skip the empty parts made
// by doubled or trailing backslashes, and keep each root separate.
TEST_F(RegistryStore, KeysAreCreatedWithTheirParentsAndFoundWithoutRegardToCase) {
    EXPECT_FALSE(KeyExists(HKLM, "SOFTWARE\\Quillmart"));
    ASSERT_EQ(CreateKey(HKLM, "SOFTWARE\\Quillmart\\FrontPageAddin"), RegResult::Success);
    EXPECT_TRUE(KeyExists(HKLM, "software\\QUILLMART"));
    EXPECT_TRUE(KeyExists(HKLM, "SOFTWARE\\\\Quillmart\\FrontPageAddin\\"));  // empty parts
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "SOFTWARE\\Quillmart"));      // roots apart
    // Creating again under another case keeps the first spelling.
    ASSERT_EQ(CreateKey(HKLM, "software\\quillmart\\FRONTPAGEADDIN"), RegResult::Success);
    // Only one entry comes back, under the spelling of the first creation, so the second CreateKey
    // matched the existing key instead of adding a twin.
    EXPECT_EQ(EnumSubkeys(HKLM, "SOFTWARE\\Quillmart").value(),
              std::vector<std::string>{"FrontPageAddin"});
    // A 256-character part is refused with InvalidName while a 255-character part is accepted, so
    // one part may hold at most 255 characters.
    EXPECT_EQ(CreateKey(HKLM, "SOFTWARE\\" + std::string(256, 'k')), RegResult::InvalidName);
    EXPECT_EQ(CreateKey(HKLM, "SOFTWARE\\" + std::string(255, 'k')), RegResult::Success);
}

// '_x' sorts first, so letters are compared as lower case: '_' is 0x5F, below 'a' at 0x61, but
// above 'Z' at 0x5A.
TEST_F(RegistryStore, SubkeysComeInCaseInsensitiveNameOrder) {
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2", "_x"})
        ASSERT_EQ(CreateKey(HKLM, std::string("K\\") + name), RegResult::Success);
    // Byte order would put "ALPHA2" before "Alpha" and "_x" between capitals and lower case.
    EXPECT_EQ(EnumSubkeys(HKLM, "K").value(),
              (std::vector<std::string>{"_x", "Alpha", "ALPHA2", "beta", "gamma"}));
    // A missing key gives an empty result rather than an empty list, so callers can tell the two
    // apart.
    EXPECT_FALSE(EnumSubkeys(HKLM, "Missing").has_value());
}

// Values are listed in insertion order, not sorted. Overwriting under a name in another case keeps
// both the value's slot and its first spelling.
TEST_F(RegistryStore, ValuesKeepCreationOrderAndTheirFirstSpelling) {
    ASSERT_EQ(CreateKey(HKLM, "K"), RegResult::Success);
    for (const char* name : {"Zeta", "alpha", "Mid"})
        ASSERT_EQ(SetString(HKLM, "K", name, "1"), RegResult::Success);
    ASSERT_EQ(SetString(HKLM, "K", "ZETA", "2"), RegResult::Success);  // overwrite in place
    EXPECT_EQ(ValueNames("K"), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
    // Value lookup folds case too: 'zeta' finds the value stored as 'Zeta' and reads the
    // overwritten text.
    EXPECT_EQ(Text("K", "zeta"), "2");
    ASSERT_EQ(DeleteValue(HKLM, "K", "alpha"), RegResult::Success);
    ASSERT_EQ(SetString(HKLM, "K", "Alpha", "3"), RegResult::Success);  // a new value goes last
    // The re-added value carries the new spelling 'Alpha', because the deleted 'alpha' left
    // nothing behind to keep its old spelling.
    EXPECT_EQ(ValueNames("K"), (std::vector<std::string>{"Zeta", "Mid", "Alpha"}));
}

// Only trailing spaces are trimmed. A trailing tab survives, leading and inner spaces stay, and an
// all-space string becomes empty.
TEST_F(RegistryStore, TrailingBlanksAreNeverStored) {
    struct Case { std::string written, stored; };
    const Case cases[] = {{"Quillmart   ", "Quillmart"}, {"   ", ""}, {" a b ", " a b"},
                          {"tab\t", "tab\t"}, {"", ""}};
    ASSERT_EQ(CreateKey(HKLM, "K"), RegResult::Success);
    for (const Case& c : cases) {
        // The same value V is rewritten in every round, so each case also checks that an
        // overwrite, shorter or longer, fully replaces the previous text.
        ASSERT_EQ(SetString(HKLM, "K", "V", c.written), RegResult::Success);
        EXPECT_EQ(Text("K", "V"), c.stored) << "[" << c.written << "]";
    }
}

// A Dword keeps its type and the full 32-bit range, and a string is kept byte for byte, including
// an embedded NUL, a non-ASCII byte and CR LF.
TEST_F(RegistryStore, StringsAndNumbersKeepTheirType) {
    ASSERT_EQ(CreateKey(HKLM, "K"), RegResult::Success);
    ASSERT_EQ(SetDword(HKLM, "K", "Synch Type", 0xFFFFFFFFu), RegResult::Success);
    // The length 5 is passed explicitly so the string keeps its NUL; built from the literal alone
    // it would stop after 'a'.
    ASSERT_EQ(SetString(HKLM, "K", "Bytes", std::string("a\0\xE9\r\n", 5)), RegResult::Success);
    RegValue value;
    // The name is written in lower case here to check that value lookup folds case for numbers as
    // well.
    ASSERT_EQ(QueryValue(HKLM, "K", "synch type", 16, value), RegResult::Success);
    EXPECT_EQ(value.type, RegType::Dword);
    EXPECT_EQ(value.number, 0xFFFFFFFFu);
    // SetDword on an existing Dword replaces the number under the same name.
    ASSERT_EQ(SetDword(HKLM, "K", "Synch Type", 2), RegResult::Success);
    ASSERT_EQ(QueryValue(HKLM, "K", "Synch Type", 16, value), RegResult::Success);
    EXPECT_EQ(value.number, 2u);
    EXPECT_EQ(Text("K", "Bytes"), std::string("a\0\xE9\r\n", 5));
}

// The size argument counts characters of text: 10 returns all of '0123456789' with Success, while
// 9 returns the first nine with MoreData.
TEST_F(RegistryStore, AValueLongerThanTheBufferReportsMoreData) {
    ASSERT_EQ(CreateKey(HKLM, "K"), RegResult::Success);
    ASSERT_EQ(SetString(HKLM, "K", "Ten", "0123456789"), RegResult::Success);
    RegValue value;
    EXPECT_EQ(QueryValue(HKLM, "K", "Ten", 10, value), RegResult::Success);
    EXPECT_EQ(value.text, "0123456789");
    EXPECT_EQ(QueryValue(HKLM, "K", "Ten", 9, value), RegResult::MoreData);
    EXPECT_EQ(value.text, "012345678");
    // A missing value and a missing key both report NotFound, not an access error.
    EXPECT_EQ(QueryValue(HKLM, "K", "Other", 9, value), RegResult::NotFound);
    EXPECT_EQ(QueryValue(HKLM, "Missing", "Ten", 9, value), RegResult::NotFound);
}

// Three branches each hold a value V whose text is its own path, so any value that survives a
// deletion can be recognised.
TEST_F(RegistryStore, DeletingRemovesValuesAndWholeTrees) {
    for (const char* path : {"A\\B\\C", "A\\B2", "A2"}) {
        ASSERT_EQ(CreateKey(HKLM, path), RegResult::Success);
        ASSERT_EQ(SetString(HKLM, path, "V", path), RegResult::Success);
    }
    // Value names fold case when deleting, and a second delete of the same name reports NotFound.
    EXPECT_EQ(DeleteValue(HKLM, "A2", "v"), RegResult::Success);
    EXPECT_EQ(DeleteValue(HKLM, "A2", "V"), RegResult::NotFound);
    EXPECT_EQ(DeleteValue(HKLM, "Missing", "V"), RegResult::NotFound);

    // DeleteTree removes the key and everything below it, matched without regard to case. The
    // sibling A\B2, which shares the text 'A\B', is left untouched.
    EXPECT_EQ(DeleteTree(HKLM, "a\\b"), RegResult::Success);
    EXPECT_FALSE(KeyExists(HKLM, "A\\B\\C"));
    EXPECT_FALSE(KeyExists(HKLM, "A\\B"));
    EXPECT_EQ(Text("A\\B2", "V"), "A\\B2");
    EXPECT_EQ(DeleteTree(HKLM, "A\\B"), RegResult::NotFound);
    // A key made again under the old name starts empty: nothing of the old tree survives.
    ASSERT_EQ(CreateKey(HKLM, "A\\B\\C"), RegResult::Success);
    EXPECT_TRUE(EnumValues(HKLM, "A\\B\\C").value().empty());
    EXPECT_TRUE(EnumSubkeys(HKLM, "A\\B\\C").value().empty());
}

// Writing to a missing key fails without creating it, and setting a value on the root itself
// reports AccessDenied.
TEST_F(RegistryStore, WritesNeedAnExistingKeyBelowTheRoot) {
    EXPECT_EQ(SetString(HKLM, "Missing", "V", "x"), RegResult::NotFound);
    EXPECT_FALSE(KeyExists(HKLM, "Missing"));
    EXPECT_EQ(SetString(HKLM, "", "V", "x"), RegResult::AccessDenied);
    EXPECT_EQ(DeleteTree(HKLM, ""), RegResult::Success);  // empties the root, keeps it
    EXPECT_TRUE(KeyExists(HKLM, ""));
}

// body(keep) builds a body that creates T\One, sets a value in it and then returns keep. A false
// return undoes everything, even the key made along the way, and RunInTransaction reports
// AccessDenied.
TEST_F(RegistryStore, ATransactionCommitsWholeOrNotAtAll) {
    auto body = [](bool keep) {
        return [keep] {
            return CreateKey(HKLM, "T\\One") == RegResult::Success &&
                   SetString(HKLM, "T\\One", "V", "1") == RegResult::Success && keep;
        };
    };
    EXPECT_EQ(RunInTransaction(body(false)), RegResult::AccessDenied);
    EXPECT_FALSE(KeyExists(HKLM, "T"));
    EXPECT_EQ(RunInTransaction(body(true)), RegResult::Success);
    EXPECT_EQ(Text("T\\One", "V"), "1");
}

// Points the store at a path below a regular file, so the database cannot be created there. Each
// kind of call then returns its failure value (AccessDenied, false or an empty result) instead of
// aborting.
TEST(RegistryStoreFailure, AnUnreachableDatabaseFailsEveryCallQuietly) {
    test::TempDir dir;
    std::string blocker = dir.Write("file", "not a folder");
    // The reset comes before setenv so that the next call opens the store again under the new
    // path.
    ResetRegistry();
    setenv("QUILLMART_REGISTRY", (blocker + "/registry.db").c_str(), 1);
    EXPECT_EQ(CreateKey(HKLM, "K"), RegResult::AccessDenied);
    EXPECT_FALSE(KeyExists(HKLM, "K"));
    RegValue value;
    EXPECT_EQ(QueryValue(HKLM, "K", "V", 10, value), RegResult::AccessDenied);
    EXPECT_FALSE(EnumValues(HKLM, "K").has_value());
    // Resetting again before unsetting the variable keeps later tests from carrying on with this
    // failed store.
    ResetRegistry();
    unsetenv("QUILLMART_REGISTRY");
}

// ---- Several processes ------------------------------------------------------------------

// Runs `body` in a child process; returns its exit status (0 when the body returned true).
template <typename Body>
pid_t Spawn(Body body) {
    // fork copies the whole process, including any store connection already open in the parent.
    pid_t pid = fork();
    // _exit skips atexit handlers and static destructors, so the child never runs the test
    // framework's shutdown. Exit code 0 means the body returned true.
    if (pid == 0) _exit(body() ? 0 : 1);
    return pid;
}

// Blocks until that child ends and returns the raw wait status. It is 0 only for a normal exit
// with code 0, and a death by signal gives a status that WIFSIGNALED recognises.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Each child writes 100 values to Shared and creates seven subkeys below its own letter. It reads
// back every value and lists all values while the other child writes, and any failing call ends
// that child with code 1.
TEST_F(RegistryStore, TwoProcessesWritingAndReadingAtOnceLoseNothing) {
    constexpr int kWrites = 100;
    // The parent's open connection must not be reused by the children.
    ASSERT_EQ(CreateKey(HKLM, "Shared"), RegResult::Success);
    ASSERT_EQ(SetString(HKLM, "Shared", "Start", "1"), RegResult::Success);
    auto writer = [](std::string who) {
        return [who] {
            for (int i = 0; i < kWrites; ++i) {
                std::string name = who + std::to_string(i);
                // i % 7 cycles through seven subkey names, so each name is created 14 or 15 times,
                // and the later calls must succeed on a key that already exists.
                std::string path = "Shared\\" + who + "\\" + std::to_string(i % 7);
                if (CreateKey(HKLM, path) != RegResult::Success) return false;
                if (SetString(HKLM, "Shared", name, "value " + name) != RegResult::Success)
                    return false;
                RegValue value;
                if (QueryValue(HKLM, "Shared", name, 1024, value) != RegResult::Success ||
                    value.text != "value " + name)
                    return false;
                if (!EnumValues(HKLM, "Shared")) return false;  // reads while the other writes
            }
            return true;
        };
    };
    pid_t first = Spawn(writer("a"));
    pid_t second = Spawn(writer("b"));
    EXPECT_EQ(Wait(first), 0);
    EXPECT_EQ(Wait(second), 0);

    // The expected count is the Start value plus 100 values from each child, 1 + 2 * 100 = 201, so
    // no write was lost or doubled.
    std::vector<RegValue> values = EnumValues(HKLM, "Shared").value();
    EXPECT_EQ(values.size(), 1u + 2 * kWrites);
    for (const char* who : {"a", "b"}) {
        for (int i = 0; i < kWrites; ++i) {
            std::string name = who + std::to_string(i);
            EXPECT_EQ(Text("Shared", name), "value " + name);
        }
        // Seven subkeys each, since a repeated CreateKey of an existing path adds nothing.
        EXPECT_EQ(EnumSubkeys(HKLM, std::string("Shared\\") + who).value().size(), 7u);
    }
}

// Every round uses a database file that does not exist yet, so both children race to create it.
// Both must succeed, and the parent must then read both values.
TEST_F(RegistryStore, TwoProcessesCreatingANewDatabaseAtOnceBothSucceed) {
    for (int round = 0; round < 5; ++round) {
        std::string path = registry.Dir().File("fresh" + std::to_string(round) + ".db");
        // Resetting before changing the variable makes the parent open the new file rather than
        // keep using the previous one.
        ResetRegistry();
        setenv("QUILLMART_REGISTRY", path.c_str(), 1);
        auto writer = [](const char* who) {
            return [who] {
                return CreateKey(HKLM, who) == RegResult::Success &&
                       SetString(HKLM, who, "V", who) == RegResult::Success;
            };
        };
        pid_t first = Spawn(writer("a"));
        pid_t second = Spawn(writer("b"));
        EXPECT_EQ(Wait(first), 0) << "round " << round;
        EXPECT_EQ(Wait(second), 0) << "round " << round;
        EXPECT_EQ(Text("a", "V"), "a");
        EXPECT_EQ(Text("b", "V"), "b");
    }
    // Points the store back at the fixture's own database for whatever runs after this test.
    ResetRegistry();
    setenv("QUILLMART_REGISTRY", registry.Path().c_str(), 1);
}

bool IntegrityOk(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
         sqlite3_step(check) == SQLITE_ROW &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    // This runs even when opening or preparing failed, and SQLite treats a null statement or a
    // null handle here as a harmless no-op.
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

// The child installs a beforeCommit hook that kills the child itself, so it dies with its
// transaction still open. The parent then checks that the file is sound, the old value stands, the
// new key is absent and writes still work.
TEST_F(RegistryStore, AProcessKilledBeforeItsWriteCommitsLeavesTheOldValue) {
    ASSERT_EQ(CreateKey(HKLM, "K"), RegResult::Success);
    ASSERT_EQ(SetString(HKLM, "K", "V", "old"), RegResult::Success);
    pid_t child = Spawn([] {
        Registry().beforeCommit = [] { raise(SIGKILL); };
        CreateKey(HKLM, "K\\New");  // killed inside this write's transaction
        return true;
    });
    int status = Wait(child);
    // ASSERT stops the test if the child exited normally, which would mean the hook never ran.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // After the reset, the following reads open the store again, after the child's death.
    ResetRegistry();
    EXPECT_TRUE(IntegrityOk(registry.Path()));
    EXPECT_EQ(Text("K", "V"), "old");
    EXPECT_FALSE(KeyExists(HKLM, "K\\New"));
    ASSERT_EQ(SetString(HKLM, "K", "V", "new"), RegResult::Success);  // and still writable
    EXPECT_EQ(Text("K", "V"), "new");
}

// A child rewrites one 200000-character value without end, alternating between all 'a' and all
// 'b'. It is killed after 30, 47, 64, 81 and then 98 milliseconds, and the value read afterwards
// must equal one of the two whole strings.
TEST_F(RegistryStore, AProcessKilledAtAnyMomentLeavesAWholeValue) {
    const std::string first(200000, 'a'), second(200000, 'b');
    ASSERT_EQ(CreateKey(HKLM, "K"), RegResult::Success);
    ASSERT_EQ(SetString(HKLM, "K", "Big", first), RegResult::Success);
    for (int round = 0; round < 5; ++round) {
        pid_t child = Spawn([&] {
            // i % 2 picks second on even i, so the first write at once turns the stored 'a's into
            // 'b's.
            for (int i = 0;; ++i) SetString(HKLM, "K", "Big", i % 2 ? first : second);
            return true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 17 * round));
        kill(child, SIGKILL);
        Wait(child);
        ResetRegistry();
        ASSERT_TRUE(IntegrityOk(registry.Path()));
        std::string value = Text("K", "Big");
        // Only the size is printed on failure, since the 200000-character value would flood the
        // output.
        EXPECT_TRUE(value == first || value == second) << "round " << round << ": " << value.size();
    }
}

}  // namespace
}  // namespace qm::platform
