// The clipboard mode and buttons on the clipboard, through a scripted clipboard hook; results
// of a clipboard session go back onto it.
#include "session/session_fixture.h"

namespace qm::test {
namespace {

// A clipboard held by the test: its items and owner.
struct ScriptedClipboard {
    std::vector<std::pair<uint32_t, std::string>> items;  // format (0: "DwHt"), data
    // It starts as a foreign owner, so text the test places counts as someone else's and the
    // toolkit reads from it.
    HWND owner = QM_CLIPBOARD_FOREIGN_OWNER;
    // Counts the calls to Set, each of which replaces the whole content.
    int writes = 0;

    // A format is reported as present when any item has it, and a CF_OEMTEXT request is also met
    // by a CF_TEXT item.
    static int32_t Has(void* ctx, uint32_t format, const char*) {
        for (auto& item : static_cast<ScriptedClipboard*>(ctx)->items)
            if (item.first == format || (format == CF_OEMTEXT && item.first == CF_TEXT)) return 1;
        return 0;
    }
    static HWND Owner(void* ctx) { return static_cast<ScriptedClipboard*>(ctx)->owner; }
    // Hands the first CF_TEXT item to deliver with its exact length, so data holding NULs is
    // passed whole; returns 0 when there is no text.
    static int32_t Text(void* ctx, void (*deliver)(void*, const char*, uint32_t), void* sink) {
        for (auto& item : static_cast<ScriptedClipboard*>(ctx)->items)
            if (item.first == CF_TEXT) {
                deliver(sink, item.second.data(), static_cast<uint32_t>(item.second.size()));
                return 1;
            }
        return 0;
    }
    // Replaces the content in one go: the old items are cleared, the owner is taken from the
    // caller, and each item is copied by its given length.
    static int32_t Set(void* ctx, HWND owner, const QmClipboardItem* items, int32_t count) {
        auto* self = static_cast<ScriptedClipboard*>(ctx);
        self->items.clear();
        self->owner = owner;
        ++self->writes;
        for (int32_t i = 0; i < count; ++i)
            self->items.push_back({items[i].format, std::string(items[i].data, items[i].length)});
        return 1;
    }
};

class Clipboard : public SessionFixture {
protected:
    // Installs the scripted host into the loaded library before each test, passing this fixture's
    // clipboard as the context that every callback receives.
    void SetUp() override {
        SessionFixture::SetUp();
        QmClipboardHost host{&ScriptedClipboard::Has, &ScriptedClipboard::Owner, &ScriptedClipboard::Text,
                             &ScriptedClipboard::Set};
        lib.Get<decltype(QmSetClipboardHook)>("QmSetClipboardHook")(&host, &clipboard);
    }
    void TearDown() override {
        // Removing the hook with null pointers keeps later code from calling into a clipboard
        // object that is destroyed along with this fixture.
        lib.Get<decltype(QmSetClipboardHook)>("QmSetClipboardHook")(nullptr, nullptr);
        SessionFixture::TearDown();
    }
    // Returns the button text, or '(none)' when the call gives a null pointer, together with the
    // type written through the out argument. The type starts at -1 so an untouched type is
    // visible.
    std::pair<std::string, int32_t> FromClipboard() {
        int32_t type = -1;
        const char* text = lib.Get<decltype(GetButtonDataFromClipboard)>("GetButtonDataFromClipboard")(&type);
        return {text ? text : "(none)", type};
    }
    int32_t Mode(const char* task) { return lib.Get<decltype(SetGetClipboardMode)>("SetGetClipboardMode")(task); }
    std::string ModeText() { return lib.Take(lib.Get<decltype(BstrGetClipboardMode)>("BstrGetClipboardMode")()); }

    ScriptedClipboard clipboard;
};

const std::string kAddress =
    "http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop1&MerchantID=M100&itemID=RB-1&itemDescription=Ball";

// A bare address is wrapped into an empty link with type 1. Plain words give nothing, and text
// that also carries the private format is skipped.
TEST_F(Clipboard, BareAddressIsFoundAndOwnResultsAreNot) {
    clipboard.items = {{CF_TEXT, kAddress}};
    auto [text, type] = FromClipboard();
    EXPECT_EQ(text, "<A HREF=\"" + kAddress + "\"></A>");
    EXPECT_EQ(type, 1);
    clipboard.items = {{CF_TEXT, "just some words"}};
    EXPECT_EQ(FromClipboard(), std::make_pair(std::string("(none)"), 0));
    clipboard.items = {{CF_TEXT, kAddress}, {CF_QUILLMART_PRIVATE, kAddress}};
    EXPECT_EQ(FromClipboard(), std::make_pair(std::string("(none)"), 0)) << "the toolkit's own results";
    clipboard.items = {{CF_TEXT, kAddress}};
    // Owner 0 means the clipboard has no owner at all.
    clipboard.owner = 0;
    EXPECT_EQ(FromClipboard().second, 1) << "text without owner counts as someone else's";
}

// Each call's answer is checked together with the stored text, so a call that answers without
// writing shows up as an unchanged ModeText.
TEST_F(Clipboard, StoredModeIsReadAndWrittenOnlyWhenItChanges) {
    EXPECT_EQ(Mode("TEXT"), 0);
    EXPECT_EQ(ModeText(), "1");
    EXPECT_EQ(Mode("TEXT"), 2) << "mode 2 stored: nothing written, 2 answered";
    EXPECT_EQ(Mode("HTML"), 2);
    EXPECT_EQ(ModeText(), "1");
    EXPECT_EQ(Mode("bogus"), 1);
    EXPECT_EQ(Mode("OFF"), 1);
    EXPECT_EQ(ModeText(), "0");
}

TEST_F(Clipboard, ClipboardSessionPutsTheLinkOpeningOnTheClipboard) {
    clipboard.items = {{CF_TEXT, kAddress}};
    Env("QM_TEST_EDITOR", "document:<A HREF=\"http://new.example/buy\"><IMG CLIPBOARD></A>");
    tButtonEditor editor = Record("", "x");
    // With no page data, the session can only take its button from the clipboard.
    editor.pData = nullptr;
    editor.dwSize = 0;
    editor.fFlags = BE_FLAG_CLIPBOARD;
    Mode("TEXT");
    int32_t handle = Start(editor);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(WaitPosted().arrived);
    std::vector<std::string> log = EditorLog();
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[4], "<A HREF=\"" + kAddress + "\"></A>") << "the clipboard's button is handed over";
    EXPECT_EQ(Results(handle).first, 0) << "the page is not changed";
    ASSERT_EQ(clipboard.items.size(), 2u);
    // Only the opening tag of the editor's result is placed as text; the image and the closing tag
    // are left out.
    EXPECT_EQ(clipboard.items[0], std::make_pair(uint32_t{CF_TEXT}, std::string("<A HREF=\"http://new.example/buy\">")));
    EXPECT_EQ(clipboard.items[1].first, static_cast<uint32_t>(CF_QUILLMART_PRIVATE));
}

// For each editor name, the tally code is offered in a box captioned 'Stay Put Tally Window',
// answered Yes, and then found on the clipboard. It goes there as CF_TEXT for the first name, and
// under format 0 followed by a placeholder text item for the second.
TEST_F(Clipboard, StayPutTallyCodeOffered) {
    struct Case {
        const char* docEditor;
        uint32_t codeFormat;
        bool textIsPlaceholder;
    };
    for (Case c : {Case{"UltraEdit", CF_TEXT, false}, Case{"Dreamweaver", 0, true}}) {
        SCOPED_TRACE(c.docEditor);
        std::string button = std::string("<A HREF=\"x.pl?SiteDirectory=s&MerchantID=M77&BuyMethod=StayPut&StayPut=Tally&DocEditor=") +
                             c.docEditor + "_4&itemID=1\">Buy</A>";
        Env("QM_TEST_EDITOR", "button:" + button);
        tButtonEditor editor = Record("<p><A HREF=\"old\">Buy</A></p>", "Buy");
        int32_t handle = Start(editor);
        ASSERT_GE(handle, 0);
        ASSERT_TRUE(WaitPosted().arrived);
        boxes.Clear();
        // Queues the Yes answer before Results, which is the call that shows the box.
        boxes.Queue({IDYES});
        EXPECT_EQ(Results(handle).first, 1);
        ASSERT_FALSE(boxes.Texts().empty());
        EXPECT_EQ(boxes.Boxes()[0].caption, "Stay Put Tally Window");
        ASSERT_FALSE(clipboard.items.empty());
        EXPECT_EQ(clipboard.items[0].first, c.codeFormat);
        const std::string& code = clipboard.items[0].second;
        // rfind starting at position 0 can only match at the very start, so this checks that the
        // code begins with the styled div and the iframe.
        EXPECT_EQ(code.rfind("<div style=\"width: 155px; height: 105px; border-color: #000000; border-style: ridge; "
                             "border-width: 5px; line-height: 100px; text-align: center;\">\r\n  <iframe name=\"Tally\"",
                             0),
                  0u)
            << code;
        EXPECT_NE(code.find("&MerchantID=M77&BuyMethod=StayPut&StayPut=Tally\" width=150 height=100 "
                            "scrolling='auto'frameborder='0'>\r\n    No items in cart\r\n  </iframe>\r\n</div>\r\n"),
                  std::string::npos)
            << code;
        if (c.textIsPlaceholder) {
            ASSERT_EQ(clipboard.items.size(), 2u);
            EXPECT_EQ(clipboard.items[1], std::make_pair(uint32_t{CF_TEXT}, std::string("No items in cart")));
        }
        // Clearing the items keeps the next case's checks from seeing this case's content.
        clipboard.items.clear();
    }
}

}  // namespace
}  // namespace qm::test
