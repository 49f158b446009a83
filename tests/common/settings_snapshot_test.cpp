// The snapshot of the stored settings: its texts and table, and the default cart it fills.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/registry_keys.h"
#include "common/settings_snapshot.h"
#include "platform/trace.h"
#include "support/message_boxes.h"
#include "support/temp_registry.h"

namespace qm {
namespace {

using platform::RegResult;
using platform::RootKey;

// The only key that gets a default cart: the test on values over 512 bytes walks another key and
// finds no "ShoppingCart" written there.
constexpr const char* kSettings = "SOFTWARE\\Quillmart\\FrontPageAddin";

// Maps a null case field to std::nullopt, so it compares equal to Get for a value that is absent.
std::optional<std::string> Optional(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// The snapshot is global state, so it is reset before and after each test to keep one test's
// entries out of the next. The trace is reset because DemoSubkeysAreOnlyTraced turns it on.
class SettingsSnapshotTest : public ::testing::Test {
protected:
    test::TempRegistry registry;
    test::ScriptedMessageBoxes boxes;

    void SetUp() override { ResetSettingsSnapshot(); }
    void TearDown() override {
        ResetSettingsSnapshot();
        ResetLibraryTrace();
    }

    static void Key(const std::string& path) {
        ASSERT_EQ(platform::CreateKey(RootKey::LocalMachine, path), RegResult::Success);
    }
    // Creates the key before writing, so each path a test uses exists as a key that
    // ValidateRegistry can walk.
    static void Set(const std::string& path, const std::string& name, const std::string& text) {
        Key(path);
        ASSERT_EQ(platform::SetString(RootKey::LocalMachine, path, name, text), RegResult::Success);
    }
    // SIZE_MAX lets the whole value be read without a size limit. Any failed query gives
    // std::nullopt, which is how tests tell a deleted or never-written value from an empty one.
    static std::optional<std::string> Get(const std::string& path, const std::string& name) {
        platform::RegValue value;
        if (platform::QueryValue(RootKey::LocalMachine, path, name, SIZE_MAX, value) !=
            RegResult::Success)
            return std::nullopt;
        return value.text;
    }
    // Only the key paths, in table order, so whole tables from two moments can be compared.
    static std::vector<std::string> EntryPaths() {
        std::vector<std::string> paths;
        for (const auto& entry : SettingsSnapshot().entries) paths.push_back(entry.keyPath);
        return paths;
    }
};

// The merchants are the names of subkeys that hold "MerchantID". "Demo" and "demo" are skipped,
// but "DEMO" counts. The first remaining name in sort order becomes "DefaultSCID", and
// "ShoppingCart" is set to "Quillmart". When a cart is already stored, neither value is changed or
// added.
TEST_F(SettingsSnapshotTest, TheDefaultCartComesFromTheFirstRealMerchant) {
    struct Case {
        const char* label;
        std::vector<std::string> merchants;
        // A null here means no "ShoppingCart" value is written before the call.
        const char* storedCart;  // "ShoppingCart" before the call, null for none
        const char* cartAfter;
        const char* scidAfter;
    };
    const Case cases[] = {
        {"Demo only", {"Demo"}, nullptr, nullptr, nullptr},
        {"demo only", {"demo"}, nullptr, nullptr, nullptr},
        {"Demo and another", {"Demo", "Shop7"}, nullptr, "Quillmart", "Shop7"},
        {"first in name order", {"zed", "Abc", "demo"}, nullptr, "Quillmart", "Abc"},
        {"DEMO is a real identifier", {"DEMO"}, nullptr, "Quillmart", "DEMO"},
        {"no merchants", {}, nullptr, nullptr, nullptr},
        {"a cart already stored", {"Shop7"}, "PayPal", "PayPal", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an empty snapshot and an empty SOFTWARE tree, so keys and values
        // from the previous case cannot pick the merchant.
        ResetSettingsSnapshot();
        platform::DeleteTree(RootKey::LocalMachine, "SOFTWARE");
        Key(kSettings);
        for (const std::string& merchant : c.merchants)
            Set(std::string(kSettings) + "\\" + merchant, "MerchantID", "M");
        if (c.storedCart) Set(kSettings, "ShoppingCart", c.storedCart);

        EXPECT_EQ(ValidateRegistry("HKEY_LOCAL_MACHINE", kSettings, ""), "Success");
        EXPECT_EQ(Get(kSettings, "ShoppingCart"), Optional(c.cartAfter));
        EXPECT_EQ(Get(kSettings, "DefaultSCID"), Optional(c.scidAfter));
        // cartStored records whether "ShoppingCart" existed before the call, not whether the call
        // wrote one.
        EXPECT_EQ(SettingsSnapshot().cartStored, c.storedCart != nullptr);
    }
    // No case, including the empty ones, may show a message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Subkeys come before their parent, and "Empty" sorts before "Shop7". Each entry text is CR LF,
// the root name, a space and the path, then one "CR LF name: value" line per value. A key with no
// values gives the heading alone. A null third argument is accepted like "".
TEST_F(SettingsSnapshotTest, SubkeysAreEnteredBeforeTheKeyThatHoldsThem) {
    Set(kSettings, "ShoppingCart", "Quillmart");
    Set(kSettings, "DefaultSCID", "Shop7");
    Set(std::string(kSettings) + "\\Shop7", "MerchantID", "M1");
    Set(std::string(kSettings) + "\\Shop7", "Taxable", "True");
    Key(std::string(kSettings) + "\\Empty");

    EXPECT_EQ(ValidateRegistry("HKEY_LOCAL_MACHINE", kSettings, nullptr), "Success");
    const auto& entries = SettingsSnapshot().entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].rootName, "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(entries[0].keyPath, "SOFTWARE\\Quillmart\\FrontPageAddin\\Empty");
    EXPECT_EQ(entries[0].text, "\r\nHKEY_LOCAL_MACHINE SOFTWARE\\Quillmart\\FrontPageAddin\\Empty");
    EXPECT_EQ(entries[1].text,
              "\r\nHKEY_LOCAL_MACHINE SOFTWARE\\Quillmart\\FrontPageAddin\\Shop7"
              "\r\nMerchantID: M1\r\nTaxable: True");
    EXPECT_EQ(entries[2].text,
              "\r\nHKEY_LOCAL_MACHINE SOFTWARE\\Quillmart\\FrontPageAddin"
              "\r\nShoppingCart: Quillmart\r\nDefaultSCID: Shop7");
    EXPECT_TRUE(SettingsSnapshot().cartStored);
    // The full data text is the entry texts joined in table order.
    EXPECT_EQ(RegistryDataText(), entries[0].text + entries[1].text + entries[2].text);
}

// Each call adds 4 entries: Demo, Shop1, Shop2, then the settings key. Three calls would give 12,
// but the table keeps the first 10.
TEST_F(SettingsSnapshotTest, TheTableStopsAtTenEntriesButTheWalkGoesOn) {
    for (const char* merchant : {"Demo", "Shop1", "Shop2"})
        Set(std::string(kSettings) + "\\" + merchant, "MerchantID", merchant);
    for (int call = 1; call <= 3; ++call)
        EXPECT_EQ(ValidateRegistry("HKEY_LOCAL_MACHINE", kSettings, ""), "Success");
    std::vector<std::string> paths = EntryPaths();
    // Entries 8 and 9 are therefore the first two subkeys of the third call.
    ASSERT_EQ(paths.size(), 10u);  // 4 + 4 + the first 2 of the third call
    EXPECT_EQ(paths[3], kSettings);
    EXPECT_EQ(paths[8], std::string(kSettings) + "\\Demo");
    EXPECT_EQ(paths[9], std::string(kSettings) + "\\Shop1");

    // Beyond the tenth entry the defaults are still filled.
    platform::DeleteValue(RootKey::LocalMachine, kSettings, "ShoppingCart");
    platform::DeleteValue(RootKey::LocalMachine, kSettings, "DefaultSCID");
    // With the table full, the call still runs its default step. Demo is skipped, so "DefaultSCID"
    // becomes Shop1, and no entry is added.
    EXPECT_EQ(ValidateRegistry("HKEY_LOCAL_MACHINE", kSettings, ""), "Success");
    EXPECT_EQ(EntryPaths(), paths);
    EXPECT_EQ(Get(kSettings, "DefaultSCID"), "Shop1");
}

// A 512-byte value is shown in full. A 513-byte value keeps its name with an empty value, and the
// walk goes on to "After".
TEST_F(SettingsSnapshotTest, AValueOver512BytesShowsItsNameOnly) {
    const std::string path = "SOFTWARE\\Quillmart\\FP\\PayPal\\shop@example.com";
    Set(path, "Fits", std::string(512, 'f'));
    Set(path, "TooLong", std::string(513, 't'));
    Set(path, "After", "x");
    EXPECT_EQ(ValidateRegistry("HKEY_LOCAL_MACHINE", "SOFTWARE\\Quillmart\\FP", ""), "Success");
    const auto& entries = SettingsSnapshot().entries;
    ASSERT_EQ(entries.size(), 3u);  // the account, PayPal, FP
    EXPECT_EQ(entries[0].text, "\r\nHKEY_LOCAL_MACHINE " + path + "\r\nFits: " +
                                   std::string(512, 'f') + "\r\nTooLong: \r\nAfter: x");
    EXPECT_FALSE(SettingsSnapshot().cartStored);
    // Only the settings key gets a default cart.
    EXPECT_EQ(Get("SOFTWARE\\Quillmart\\FP", "ShoppingCart"), std::nullopt);
}

// Worked example: the heading is 21 + 31 = 52 bytes. V0 to V9 lines are 306 bytes each and V10
// onward are 307. Ten lines reach 3112, then 3419, 3726 and 4033. A fourteenth line would reach
// 4340, which is over 4095. So 13 lines fit, ending with 'm' data, and the 10-byte "Short" line is
// dropped even though it would fit.
TEST_F(SettingsSnapshotTest, ASnapshotTextEndsAtTheLastWholeLineWithin4096Bytes) {
    const std::string path = "SOFTWARE\\Quillmart\\FP\\2Checkout";
    for (int i = 0; i < 20; ++i) Set(path, "V" + std::to_string(i), std::string(300, 'a' + i));
    Set(path, "Short", "s");  // would fit, but comes after the first line left out
    ASSERT_EQ(ValidateRegistry("HKEY_LOCAL_MACHINE", path.c_str(), ""), "Success");
    const std::string& text = SettingsSnapshot().entries.at(0).text;
    std::string heading = "\r\nHKEY_LOCAL_MACHINE " + path;
    size_t line = 2 + 2 + 2 + 300;  // CR LF, "Vn", ": ", data (one-digit names)
    size_t fitting = 0, length = heading.size();
    for (int i = 0; i < 20; ++i) {
        size_t next = line + (i >= 10 ? 1 : 0);
        if (length + next > 4095) break;
        length += next;
        ++fitting;
    }
    EXPECT_EQ(text.size(), length);
    EXPECT_LE(text.size(), 4095u);
    EXPECT_EQ(text.substr(text.size() - 300), std::string(300, 'a' + fitting - 1));
    EXPECT_EQ(text.find("Short"), std::string::npos);
}

// Root names match exactly: "hkey_local_machine" is refused like "HKLM" and "". The returned
// string is the same text the box shows, and nothing is recorded.
TEST_F(SettingsSnapshotTest, AnUnknownRootNameIsShownAndReturned) {
    Set(kSettings, "ShoppingCart", "Quillmart");
    for (const char* root : {"HKLM", "hkey_local_machine", ""}) {
        boxes.Clear();
        std::string expected = std::string("Invalid registry key ") + root;
        EXPECT_EQ(ValidateRegistry(root, kSettings, ""), expected);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, expected);
        EXPECT_EQ(boxes.Boxes()[0].caption, "Quillmart Utility DLL");
    }
    EXPECT_TRUE(SettingsSnapshot().entries.empty());
    EXPECT_FALSE(SettingsSnapshot().cartStored);
}

// A key that does not exist still answers "Success", adds no entry and is not created by the call.
// "HKEY_CURRENT_USER" is an accepted root name.
TEST_F(SettingsSnapshotTest, AMissingKeyRecordsNothing) {
    EXPECT_EQ(ValidateRegistry("HKEY_LOCAL_MACHINE", kSettings, ""), "Success");
    EXPECT_EQ(ValidateRegistry("HKEY_CURRENT_USER", kSettings, ""), "Success");
    EXPECT_TRUE(SettingsSnapshot().entries.empty());
    EXPECT_FALSE(platform::KeyExists(RootKey::LocalMachine, kSettings));
}

// Tracing is pointed at a file inside the temporary registry folder. firstCall is set to false
// before the call that adds the Demo subkey.
TEST_F(SettingsSnapshotTest, DemoSubkeysAreOnlyTraced) {
    std::string tracePath = registry.Dir().File("trace.log");
    LibraryTrace().path = tracePath;
    LibraryTrace().on = true;
    LibraryTrace().firstCall = false;
    Set(std::string(kSettings) + "\\Demo", "MerchantID", "M");
    ValidateRegistry("HKEY_LOCAL_MACHINE", kSettings, "");
    std::string trace = test::ReadWhole(tracePath);
    // The whole trace is printed if the line is missing.
    EXPECT_NE(trace.find("@12596 Delete SCID=Demo.\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("WriteRegOneData, DELETE lRtnDelete 2, pSubKeyValue (null)."),
              std::string::npos);
}

}  // namespace
}  // namespace qm
