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

class EditorSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new qm::test::XvfbDisplay; }
    static void TearDownTestSuite() { delete display_; }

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

    // Focuses the editor's window and types keys there.
    void Keys(const std::string& xdotoolArguments) {
        std::string window = qm::test::RunOn(
            display_->Name(), std::string("xdotool search --sync --onlyvisible --name '") +
                                  kWindowName + "' | head -1");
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
    size_t from = code.find("&Generator=");
    size_t to = code.find("&ProductFilename=");
    if (from != std::string::npos && to != std::string::npos && to > from) code.erase(from, to - from);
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

}  // namespace
}  // namespace qm::editor
