// The editor program in real sessions: this test is the host (it starts the session through
// the library, which starts qmeditor as its own process on a private X display), and it works
// the editor's window with xdotool keys, as a person would.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/registry_keys.h"
#include "editor/core/button_fields.h"
#include "editor/core/library_text.h"
#include "editor_env.h"
#include "platform/registry_store.h"
#include "xvfb_display.h"

namespace qm::editor {
namespace {

namespace rk = qm::regkeys;
using qm::platform::RootKey;

constexpr const char* kWindowName = "Add/Modify Shopping";

struct HostSession {
    std::string page;
    std::string file;
    uint32_t resultsWindow = 0;
    int32_t handle = -1;
    tButtonEditor editor{};

    int32_t Start(size_t cursor, const std::string& filename) {
        file = filename;
        resultsWindow = QmCreateMessageWindow();
        editor.size = sizeof editor;
        editor.nButtonType = 1;
        editor.pData = page.c_str();
        editor.dwSize = static_cast<uint32_t>(page.size());
        editor.dwCursorOffset = static_cast<uint32_t>(cursor);
        editor.pHtmlFilename = file.c_str();
        editor.pEditorName = "UltraEdit";
        handle = QuillmartEditorStart(&editor, resultsWindow, 77);
        return handle;
    }
    // Waits for the editor's WM_COMMAND; the new page, or nothing when there is none.
    std::optional<std::string> Finish() {
        uint32_t message = 0;
        int32_t wParam = 0, lParam = 0;
        bool told = QmWaitMessage(resultsWindow, 20000, &message, &wParam, &lParam) == 1;
        QmDestroyMessageWindow(resultsWindow);
        if (!told) return std::nullopt;
        tEditorResults results{};
        results.size = sizeof results;
        results.nButtonNumber = handle;
        if (QuillmartEditorResults(&results) != 1) return std::string();
        return std::string(results.pUpdatedData, results.dwUpdatedSize);
    }
};

// One private display for the whole program.
class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override { display = std::make_unique<qm::test::XvfbDisplay>(); }
    void TearDown() override { display.reset(); }
    std::unique_ptr<qm::test::XvfbDisplay> display;
};
XvfbEnvironment* const kXvfb = static_cast<XvfbEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment));

class EditorSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = kXvfb->display.get(); }

    void SetUp() override {
        ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
        setenv("DISPLAY", display_->Name().c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        qm::platform::CreateKey(RootKey::LocalMachine, rk::kInstallKey);
        qm::platform::SetString(RootKey::LocalMachine, rk::kInstallKey, rk::kInstallDir,
                                QM_EDITOR_DIR);
    }

    void StoreHosted(const std::string& id) {
        std::string key = std::string(rk::kSettingsKey) + "\\" + id;
        qm::platform::CreateKey(RootKey::LocalMachine, key);
        for (auto [name, value] :
             {std::pair{rk::kMerchantID, id}, {rk::kProcessingURL, "http://www.quillmart.com/"},
              {rk::kSiteDirectory, "shopcart/qmshops/"}})
            qm::platform::SetString(RootKey::LocalMachine, key, name, value);
        qm::platform::SetString(RootKey::LocalMachine, rk::kSettingsKey, rk::kShoppingCart,
                                "Quillmart");
        qm::platform::SetString(RootKey::LocalMachine, rk::kSettingsKey, rk::kDefaultSCID, id);
    }

    // Focuses the editor's window (found by its title) and types keys there.
    void Keys(const std::string& xdotoolArguments, const char* title = kWindowName) {
        std::string window = qm::test::RunOn(
            display_->Name(), std::string("timeout 15 xdotool search --sync --onlyvisible --name '") +
                                  title + "' | head -1");
        ASSERT_FALSE(window.empty());
        qm::test::RunOn(display_->Name(), "xdotool windowfocus --sync " + window + " " +
                                              xdotoolArguments);
    }

    static std::string Record(const std::string& button, const std::string& action) {
        std::vector<char> commands(1000, '\0');
        return TakeLibraryText(BstrGetHypertextData(button.c_str(), "shop.html",
                                                    commands.data(), "1000", action.c_str()));
    }

    qm::test::EditorEnv env_;
    static qm::test::XvfbDisplay* display_;
};

qm::test::XvfbDisplay* EditorSessionTest::display_ = nullptr;

// The code without its "&Generator=...&DocEditor=..." pairs.
std::string WithoutGenerator(std::string code) {
    size_t from = 0;
    while ((from = code.find("&Generator=", from)) != std::string::npos) {
        size_t to = code.find("&ProductFilename=", from);
        if (to == std::string::npos) break;
        code.erase(from, to - from);
    }
    return code;
}

std::string LinkButton(const char* merchant, const char* id) {
    const char* e = "";
    return TakeLibraryText(BstrAddHypertextShopping(
        "BuyQuillmart", "<IMG SRC=\"widget.gif\">", "shop.html", "http://www.quillmart.com/",
        "shopcart/qmshops/", merchant, id, "Blue widget", "True", "9.95", "Size",
        "DESC:Pick|DROPDOWN|||S|M", "", "", "", "", "", "", "", "", e, e, e, e, e, e, e, e, e,
        e, "StayPut", "Fixed", "False", "1", "", "", "&=&=&=&=&=&=&=&=", ""));
}

TEST_F(EditorSessionTest, HostedLinkOkWritesTheLibraryCodeForTheTypedValues) {
    StoreHosted("SC77");
    std::string button = LinkButton("SC77", "W-1");
    HostSession host;
    const std::string before = "<html><body>\r\n<p>Widgets</p>\r\n";
    const std::string after = "\r\n<p>More</p>\r\n</body></html>\r\n";
    host.page = before + button + after;
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("widget.gif"), file), 0);
    Keys("key --clearmodifiers ctrl+a type --delay 20 NEW-9");
    Keys("key Return");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    ASSERT_GT(page->size(), before.size() + after.size()) << *page;
    EXPECT_EQ(page->substr(0, before.size()), before);
    EXPECT_EQ(page->substr(page->size() - after.size()), after);
    std::string newButton = page->substr(before.size(), page->size() - before.size() - after.size());
    // The button holds what the library writes for the old values with the new item ID; only
    // the generator pair differs, which names the calling program and the document editor.
    EXPECT_NE(newButton.find("&Generator=QuillmartEditor" QM_VERSION "_on_"), std::string::npos);
    EXPECT_NE(newButton.find("&DocEditor=UltraEdit&"), std::string::npos);
    EXPECT_EQ(WithoutGenerator(newButton), WithoutGenerator(LinkButton("SC77", "NEW-9")));
    ButtonFields fields;
    ASSERT_EQ(ParseExchangeRecord(Record(newButton, "BuyQuillmart"), fields), 34);
    EXPECT_EQ(fields.itemID, "NEW-9");
    EXPECT_EQ(fields.attributes[0].options, "S|M");
}

TEST_F(EditorSessionTest, CancelChangesNothing) {
    StoreHosted("SC77");
    HostSession host;
    host.page = "<html><body>\r\n" + LinkButton("SC77", "W-1") + "\r\n</body></html>\r\n";
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("widget.gif"), file), 0);
    Keys("key --clearmodifiers ctrl+a type --delay 20 CHANGED");
    Keys("key Escape");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "");  // no new text: the host keeps its page
    EXPECT_EQ(qm::test::ReadWhole(file), host.page);
}

TEST_F(EditorSessionTest, PayPalButtonKeepsItsAccountAndService) {
    qm::platform::CreateKey(RootKey::LocalMachine, std::string(rk::kPayPalKey) + "\\me@shop.example");
    qm::platform::SetString(RootKey::LocalMachine, std::string(rk::kPayPalKey) + "\\me@shop.example",
                            rk::kPayPalEmail, "me@shop.example");
    qm::platform::CreateKey(RootKey::LocalMachine, rk::kSettingsKey);
    qm::platform::SetString(RootKey::LocalMachine, rk::kSettingsKey, rk::kShoppingCart, "PayPal");
    qm::platform::SetString(RootKey::LocalMachine, rk::kSettingsKey, rk::kDefaultPPEmail,
                            "me@shop.example");
    const char* e = "";
    std::string button = TakeLibraryText(BstrAddHypertextShopping(
        "BuyPayPal", "<IMG SRC=\"hat.gif\">", "shop.html", "", "",
        "PayPal|me@shop.example|True|||||USD||False|False|", "H-1", "Hat", "True", "5.00", "", "",
        "", "", "", "", "", "", "", "", e, e, e, e, e, e, e, e, e, e, "ReviewCheckout", "Fixed",
        "False", "1", "", "", "&=&=&=&=&=&=&=&=", ""));
    ASSERT_NE(button.find("paypal"), std::string::npos) << button;
    HostSession host;
    host.page = "<html><body>\r\n" + button + "\r\n</body></html>\r\n";
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("hat.gif"), file), 0);
    Keys("key --clearmodifiers ctrl+a type --delay 20 H-2");
    Keys("key Return");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    ButtonFields fields;
    ASSERT_EQ(ParseExchangeRecord(Record(*page, "BuyPayPal"), fields), 34) << *page;
    EXPECT_EQ(fields.cartName, "PayPal");
    EXPECT_EQ(fields.merchantID, "me@shop.example");
    EXPECT_EQ(fields.itemID, "H-2");
    EXPECT_EQ(fields.description, "Hat");
}

TEST_F(EditorSessionTest, ASecondStartEndsAndTheFirstStaysUsable) {
    StoreHosted("SC77");
    HostSession host;
    host.page = "<html><body>\r\n" + LinkButton("SC77", "W-1") + "\r\n</body></html>\r\n";
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("widget.gif"), file), 0);
    auto started = std::chrono::steady_clock::now();
    std::string status = qm::test::RunOn(display_->Name(),
                                         std::string("timeout 10 ") + QM_EDITOR_DIR + "qmeditor; echo $?");
    EXPECT_EQ(status, "0");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    Keys("key Escape");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "");
}

// A page with older cart blocks: the check asks the conversion question first.
class EditorConversionTest : public EditorSessionTest {
protected:
    std::string Page() { return qm::test::ReadWhole(QM_SOURCE_DIR "/examples/shop.html"); }
};

TEST_F(EditorConversionTest, OkConvertsThePage) {
    StoreHosted("HT2041");
    HostSession host;
    host.page = Page();
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("notebook.gif"), file), 0);
    Keys("key Return", "Convert");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(*page, host.page);
    // The page the library converts with the default identifier's settings.
    std::string expected = TakeLibraryText(BstrConvertToHypertext(
        host.page.c_str(), "shop.html", "BuyQuillmart",
        "HT2041|http://www.quillmart.com/|shopcart/qmshops/|||||||||||"));
    EXPECT_EQ(WithoutGenerator(*page), WithoutGenerator(expected));
}

TEST_F(EditorConversionTest, NoOpensTheWindowWithoutTheQuestion) {
    StoreHosted("HT2041");
    HostSession host;
    host.page = Page();
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("notebook.gif"), file), 0);
    Keys("key Escape", "Convert");
    Keys("key Escape");  // the Add/Modify window came up: cancel it
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "");
}

}  // namespace
}  // namespace qm::editor
