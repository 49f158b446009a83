// The editor program in real sessions: this test is the host (it starts the session through
// the library, which starts qmeditor as its own process on a private X display), and it works
// the editor's window with xdotool keys, as a person would.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/registry_keys.h"
#include "editor/core/button_fields.h"
#include "editor/core/cart_settings.h"
#include "editor/core/library_text.h"
#include "editor_env.h"
#include "platform/registry_store.h"
#include "xvfb_display.h"

namespace qm::editor {
namespace {

namespace rk = qm::regkeys;
using qm::platform::RootKey;

constexpr const char* kWindowName = "Add/Modify Shopping";

// Plays the host program's part in one session. The page and file strings lend their c_str
// pointers to the editor record, so set page (and buttonType) before Start and change neither
// until Finish has returned. Call Start, then Finish; the destructor cancels only a session that
// was started but never finished.
struct HostSession {
    std::string page;
    std::string file;
    // Message window that receives the editor's result; Start creates it and Finish destroys it.
    uint32_t resultsWindow = 0;
    // Stays -1 until Start; a negative value means the start failed, and the destructor then
    // cancels nothing.
    int32_t handle = -1;
    tButtonEditor editor{};
    // Read only inside Start, where it is copied into the record, so changing it afterwards has no
    // effect on the running session.
    uint32_t buttonType = 1;  // 1 add/modify, 2 checkout
    // Guards the destructor: once Finish has run, whatever its outcome, the session is not
    // cancelled again.
    bool finished = false;

    // Returns the library's handle, which the tests require to be >= 0. The cursor is an offset
    // into page; the tests pass the position of an image name inside the block to edit (for
    // example page.find("widget.gif")), which places it within that button.
    int32_t Start(size_t cursor, const std::string& filename) {
        file = filename;
        // The results window must exist before the start call, because its id is passed to the
        // library as the place the answer goes.
        resultsWindow = QmCreateMessageWindow();
        editor.size = sizeof editor;
        editor.nButtonType = buttonType;
        // Points into page without copying it, so page must not be reassigned while the session
        // runs; dwSize is taken from the same string on the next line.
        editor.pData = page.c_str();
        editor.dwSize = static_cast<uint32_t>(page.size());
        editor.dwCursorOffset = static_cast<uint32_t>(cursor);
        editor.pHtmlFilename = file.c_str();
        // This editor name comes back in the written code as the DocEditor pair, which the first
        // test checks for.
        editor.pEditorName = "UltraEdit";
        // The returned handle is kept both for Cancel in the destructor and as the button number
        // when the results are fetched.
        handle = QuillmartEditorStart(&editor, resultsWindow, 77);
        return handle;
    }
    // A session a failed test left open is cancelled, so that the next test starts clean.
    ~HostSession() {
        // A handle >= 0 with finished still false means Start succeeded but Finish never ran, for
        // example because an assertion ended the test early.
        if (handle >= 0 && !finished) QuillmartEditorCancel(handle);
    }
    // Waits for the editor's WM_COMMAND; the new page, or nothing when there is none.
    std::optional<std::string> Finish() {
        // Set before waiting, so that even a timed-out wait counts as finished and the destructor
        // does not cancel the session afterwards.
        finished = true;
        uint32_t message = 0;
        int32_t wParam = 0, lParam = 0;
        // Only whether a message arrived (return value 1) is used; the message number and its two
        // parameters are not examined.
        bool told = QmWaitMessage(resultsWindow, 20000, &message, &wParam, &lParam) == 1;
        // Destroyed whether or not a message came, since the session is over either way.
        QmDestroyMessageWindow(resultsWindow);
        // No message means the editor never answered, kept apart from an answer carrying no text;
        // tests assert has_value to separate the two.
        if (!told) return std::nullopt;
        tEditorResults results{};
        results.size = sizeof results;
        results.nButtonNumber = handle;
        // Any return other than 1 yields an empty string, which the tests read as a cancel: the
        // host keeps its own page.
        if (QuillmartEditorResults(&results) != 1) return std::string();
        // Copies exactly dwUpdatedSize bytes, so the result needs no terminating NUL.
        return std::string(results.pUpdatedData, results.dwUpdatedSize);
    }
};

// One private display for the whole program.
class XvfbEnvironment : public ::testing::Environment {
public:
    // Runs once before any test suite; if Xvfb could not start, Name() stays empty, and each
    // test's SetUp checks for that.
    void SetUp() override { display = std::make_unique<qm::test::XvfbDisplay>(); }
    // Releasing the display stops its Xvfb server after all tests have run.
    void TearDown() override { display.reset(); }
    std::unique_ptr<qm::test::XvfbDisplay> display;
};
// Registered during static initialisation so gtest sets up the display before the first suite;
// gtest owns the environment, and this pointer only gives access to its display.
XvfbEnvironment* const kXvfb = static_cast<XvfbEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment));

class EditorSessionTest : public ::testing::Test {
protected:
    // Global environments are set up before suites, so the display already exists when this copies
    // its pointer.
    static void SetUpTestSuite() { display_ = kXvfb->display.get(); }

    void SetUp() override {
        ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
        // The library starts qmeditor as a separate process from here, and it opens its windows on
        // whatever DISPLAY it inherits, which must be the private server.
        setenv("DISPLAY", display_->Name().c_str(), 1);
        // A Qt platform choice left in the outer environment could keep the editor's windows off
        // the X display, where xdotool would never find them.
        unsetenv("QT_QPA_PLATFORM");
        // The install directory is stored under the install key; QM_EDITOR_DIR is also where
        // qmeditor lives, since the second-start test runs it from there.
        qm::platform::CreateKey(RootKey::LocalMachine, rk::kInstallKey);
        qm::platform::SetString(RootKey::LocalMachine, rk::kInstallKey, rk::kInstallDir,
                                QM_EDITOR_DIR);
    }

    // Stores a hosted-cart identifier with the same URL and site directory that LinkButton writes,
    // and makes Quillmart the cart and the identifier its default, so the editor's code can be
    // compared with LinkButton's output.
    void StoreHosted(const std::string& id) {
        // Each identifier gets its own subkey, for example settings key + "\SC77".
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
        // search --sync waits until a visible window whose title matches; timeout 15 bounds that
        // wait. The pattern is not anchored, so kWindowName matches both the main window and boxes
        // titled exactly "Add/Modify Shopping"; head -1 keeps the first id found.
        std::string window = qm::test::RunOn(
            display_->Name(), std::string("timeout 15 xdotool search --sync --onlyvisible --name '") +
                                  title + "' | head -1");
        ASSERT_FALSE(window.empty());
        // Focus and keys run in one xdotool call, so the keys go to the window just focused.
        // "ctrl+a type X" selects the focused field's contents and replaces them with X.
        qm::test::RunOn(display_->Name(), "xdotool windowfocus --sync " + window + " " +
                                              xdotoolArguments);
    }

    // The first visible window whose title matches `title` (a pattern), waiting up to `seconds`.
    std::string WaitWindow(const std::string& title, int seconds = 15) {
        // An empty result means no matching window appeared in time; callers use it as a presence
        // test and also compare ids to tell one window from another.
        return qm::test::RunOn(display_->Name(), "timeout " + std::to_string(seconds) +
                                                     " xdotool search --sync --onlyvisible --name '" +
                                                     title + "' | head -1");
    }

    // A PNG of the window under the build folder (editor-png/session-NAME.png).
    void Shot(const std::string& title, const std::string& name) {
        std::string window = WaitWindow(title);
        ASSERT_FALSE(window.empty()) << title;
        std::string folder = QM_BUILD_DIR "/editor-png";
        // The 0.3 s pause gives the window time to draw before import captures it, for example
        // editor-png/session-checkout.png. The command's result is not checked.
        qm::test::RunOn(display_->Name(), "mkdir -p " + folder + " && sleep 0.3 && import -window " +
                                              window + " " + folder + "/session-" + name + ".png");
    }

    // Has the library read the button back for the given action; the 1000-byte zeroed buffer and
    // the string "1000" go with it. The text is handed to ParseExchangeRecord, which the tests
    // require to return 34.
    static std::string Record(const std::string& button, const std::string& action) {
        std::vector<char> commands(1000, '\0');
        return TakeLibraryText(BstrGetHypertextData(button.c_str(), "shop.html",
                                                    commands.data(), "1000", action.c_str()));
    }

    qm::test::EditorEnv env_;
    // Shared by every test and set once per suite; the display itself belongs to the global
    // environment.
    static qm::test::XvfbDisplay* display_;
};

qm::test::XvfbDisplay* EditorSessionTest::display_ = nullptr;

// The code without its "&Generator=...&DocEditor=..." pairs.
std::string WithoutGenerator(std::string code) {
    // Each pair is cut from "&Generator=" up to, but not including, "&ProductFilename=". For
    // example, "a&Generator=X_on_Y&DocEditor=Z&ProductFilename=p" becomes "a&ProductFilename=p".
    // After an erase, from still points where the next text now starts, so the search carries on
    // from there.
    size_t from = 0;
    while ((from = code.find("&Generator=", from)) != std::string::npos) {
        size_t to = code.find("&ProductFilename=", from);
        // Without a following ProductFilename pair nothing can be cut, and from would never move
        // forward, so the loop stops and leaves the rest of the code as it is.
        if (to == std::string::npos) break;
        code.erase(from, to - from);
    }
    return code;
}

// Library link button for a merchant and item with fixed values. The default commands are eight
// empty "&=" pairs; one test passes a named pair in their place. The URL and directory match those
// StoreHosted stores.
std::string LinkButton(const char* merchant, const char* id,
                       const char* commands = "&=&=&=&=&=&=&=&=") {
    const char* e = "";
    return TakeLibraryText(BstrAddHypertextShopping(
        "BuyQuillmart", "<IMG SRC=\"widget.gif\">", "shop.html", "http://www.quillmart.com/",
        "shopcart/qmshops/", merchant, id, "Blue widget", "True", "9.95", "Size",
        "DESC:Pick|DROPDOWN|||S|M", "", "", "", "", "", "", "", "", e, e, e, e, e, e, e, e, e,
        e, "StayPut", "Fixed", "False", "1", "", "", commands, ""));
}

// The key text goes to the field that has focus when the window opens; the test expects it to
// become the item ID.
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
    // The page must be longer than the surrounding text, or no button was written between the two
    // parts.
    ASSERT_GT(page->size(), before.size() + after.size()) << *page;
    EXPECT_EQ(page->substr(0, before.size()), before);
    EXPECT_EQ(page->substr(page->size() - after.size()), after);
    std::string newButton = page->substr(before.size(), page->size() - before.size() - after.size());
    // The button holds what the library writes for the old values with the new item ID; only
    // the generator pair differs, which names the calling program and the document editor.
    EXPECT_NE(newButton.find("&Generator=QuillmartEditor" QM_VERSION "_on_"), std::string::npos);
    EXPECT_NE(newButton.find("&DocEditor=UltraEdit&"), std::string::npos);
    // With the generator pair removed, the code must equal the library's own button for "NEW-9",
    // so no other value was lost on the way through the window.
    EXPECT_EQ(WithoutGenerator(newButton), WithoutGenerator(LinkButton("SC77", "NEW-9")));
    ButtonFields fields;
    ASSERT_EQ(ParseExchangeRecord(Record(newButton, "BuyQuillmart"), fields), 34);
    EXPECT_EQ(fields.itemID, "NEW-9");
    // The attribute passed as "DESC:Pick|DROPDOWN|||S|M" comes back with options "S|M".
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
    // The file on disk must be untouched as well as the returned text being empty.
    EXPECT_EQ(qm::test::ReadWhole(file), host.page);
}

// The PayPal account is stored under its own subkey with its email, and PayPal is made the
// selected cart with that email as its default.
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
    // Checks that the library really wrote a PayPal button before the editor is asked to change
    // it.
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
    // The account and description must come back unchanged from the edited button, with only the
    // item ID changed.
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
    // Starts a second qmeditor straight from its directory while the first session is open; "echo
    // $?" prints its exit status, which RunOn returns without the newline.
    std::string status = qm::test::RunOn(display_->Name(),
                                         std::string("timeout 10 ") + QM_EDITOR_DIR + "qmeditor; echo $?");
    // Status 0 rather than timeout's 124 means the second process ended on its own.
    EXPECT_EQ(status, "0");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // The first session must still answer: Escape cancels it, and Finish must still receive a
    // message.
    Keys("key Escape");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "");
}

// A page with older cart blocks: the check asks the conversion question first.
class EditorConversionTest : public EditorSessionTest {
protected:
    // Example page from the source tree containing older cart blocks.
    std::string Page() { return qm::test::ReadWhole(QM_SOURCE_DIR "/examples/shop.html"); }
};

TEST_F(EditorConversionTest, OkConvertsThePage) {
    StoreHosted("HT2041");
    HostSession host;
    host.page = Page();
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("notebook.gif"), file), 0);
    // Return on the "Convert" question accepts the conversion; no further key is needed before the
    // result comes.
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
    // Escape declines the conversion; the Add/Modify window then opens without the question
    // appearing again.
    Keys("key Escape", "Convert");
    Keys("key Escape");  // the Add/Modify window came up: cancel it
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "");
}

// The library's own hosted-cart form, as it writes it.
const char kOwnForm[] =
    "<FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/shopping.pl\"\r\n"
    "   ENCTYPE=\"x-www-form-encoded\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"SiteDirectory\"       VALUE=\"shopcart/qmshops/\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"MerchantID\"          VALUE=\"SC77\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"Password\"            VALUE=\"BlankEntry\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"BuyMethod\"           VALUE=\"StayPut\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"P7\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"itemDescription\"     VALUE=\"Pen &quot;XL&quot;\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"itemTaxable\"         VALUE=\"1\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"itemPrice\"           VALUE=\"2.50\">\r\n"
    "<INPUT TYPE=TEXT NAME=\"itemQty\"               VALUE=\"1\" SIZE=3>\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"itemQtyMethod\"       VALUE=\"Edit\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"itemAttributeList1\"  VALUE=\"Colour|DESC:|DROPDOWN|||Red|Blue\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"itemExtend1\"         VALUE=\"NoRepeat\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"ReviewCheckoutTarget\" VALUE=\"main\">\r\n"
    "<INPUT TYPE=HIDDEN NAME=\"Gift\"                VALUE=\"yes\">\r\n"
    "<INPUT TYPE=IMAGE SRC=\"pen.gif\" WIDTH=80 HEIGHT=20  BORDER=0>\r\n"
    "</FORM>";

// Every value of the form reaches the window: OK unchanged gives the code the library writes
// for exactly those values.
TEST_F(EditorSessionTest, HostedFormOkWritesTheLibraryCodeForItsValues) {
    StoreHosted("SC77");
    HostSession host;
    const std::string before = "<html><body>\r\n", after = "\r\n</body></html>\r\n";
    host.page = before + kOwnForm + after;
    std::string file = env_.Dir().Write("shop.html", host.page);
    // The cursor lands in the form's itemID input, which places it inside the form.
    ASSERT_GE(host.Start(host.page.find("itemID"), file), 0);
    Shot(kWindowName, "hosted-form");
    Keys("key Return");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    ASSERT_GT(page->size(), before.size() + after.size()) << *page;
    EXPECT_EQ(page->substr(0, before.size()), before);
    EXPECT_EQ(page->substr(page->size() - after.size()), after);
    std::string code = page->substr(before.size(), page->size() - before.size() - after.size());
    const char* e = "";
    // The expected call carries the form's values as the window should read them: "Pen
    // &quot;XL&quot;" becomes Pen "XL", itemTaxable 1 becomes "True", the unknown Gift input
    // becomes the first special-command pair followed by seven empty pairs, the image is pen.gif
    // at 80 by 20, and "main" is the checkout target.
    std::string expected = TakeLibraryText(BstrAddFormShopping(
        "BuyQuillmart", kOwnForm, "shop.html", "http://www.quillmart.com/", "shopcart/qmshops/",
        "SC77", "P7", "Pen \"XL\"", "True", "2.50", "Colour", "DESC:|DROPDOWN|||Red|Blue", "", "",
        "", "", "", "", "", "", e, e, e, e, e, "pen.gif", "80", "20", e, e, "StayPut", "Edit",
        "True", "1", "",
        "", "&Gift=yes&=&=&=&=&=&=&=", "main"));
    EXPECT_EQ(WithoutGenerator(code), WithoutGenerator(expected));
}

// Button type 2: the Checkout window, and OK writes the checkout code.
TEST_F(EditorSessionTest, CheckoutWritesTheCheckoutCode) {
    StoreHosted("SC77");
    HostSession host;
    // Must be set before Start, which copies it into the editor record.
    host.buttonType = 2;
    const std::string before = "<html><body>\r\n", after = "\r\n</body></html>\r\n";
    const std::string selection = "<IMG SRC=\"checkout.gif\">";
    host.page = before + selection + after;
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("checkout.gif"), file), 0);
    Shot("Quillmart Shopping Cart Checkout", "checkout");
    Keys("key Return", "Quillmart Shopping Cart Checkout");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    std::string expected = TakeLibraryText(BstrAddFormCheckout(
        selection.c_str(), "shop.html", "http://www.quillmart.com/", "shopcart/qmshops/", "SC77",
        "", "Checkout"));
    // Without this, a library that returned the selection unchanged would make the following
    // comparison meaningless.
    ASSERT_NE(expected, selection);
    EXPECT_EQ(WithoutGenerator(*page), WithoutGenerator(before + expected + after));
}

// A page with a stray selection marker: the check answers "CLEANUP" and the editor asks.
class EditorCleanUpTest : public EditorSessionTest {
protected:
    // A stray closing selection marker placed before the button makes the check ask about cleaning
    // up.
    std::string before_ = "<html><body>\r\n</QM-SELECTED>\r\n";
    std::string after_ = "\r\n</body></html>\r\n";
};

TEST_F(EditorCleanUpTest, YesRepairsAndHandsBackTheWholePage) {
    StoreHosted("SC77");
    HostSession host;
    std::string button = LinkButton("SC77", "W-1");
    host.page = before_ + button + after_;
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("widget.gif"), file), 0);
    // The question box has exactly the title "Add/Modify Shopping"; the anchored pattern keeps the
    // main window, whose title only contains it, from matching.
    Shot("^Add/Modify Shopping$", "cleanup-question");
    Keys("key Return", "^Add/Modify Shopping$");  // Yes
    // The library's own question while cleaning: no upload to technical support.
    Shot("^Clean Up Data$", "cleanup-upload-question");
    Keys("key Escape", "^Clean Up Data$");
    Keys("key --clearmodifiers ctrl+a type --delay 20 W-2");
    Keys("key Return");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    // The expected page comes from cleaning the original independently and then replacing the old
    // button with the W-2 one; this works only if cleaning leaves the button text unchanged, which
    // the find below requires.
    std::string cleaned = TakeLibraryText(BstrCleanUpData(host.page.c_str(), "shop.html"));
    ASSERT_EQ(cleaned.find("</QM-SELECTED>"), std::string::npos) << cleaned;
    size_t at = cleaned.find(button);
    ASSERT_NE(at, std::string::npos);
    std::string expected = cleaned.substr(0, at) + LinkButton("SC77", "W-2") +
                           cleaned.substr(at + button.size());
    EXPECT_EQ(WithoutGenerator(*page), WithoutGenerator(expected));
}

TEST_F(EditorCleanUpTest, NoEndsWithAMessageAndKeepsThePage) {
    StoreHosted("SC77");
    HostSession host;
    host.page = before_ + LinkButton("SC77", "W-1") + after_;
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("widget.gif"), file), 0);
    // The question's window id is kept so that the message that follows, which has the same title,
    // can be told apart from it.
    std::string question = WaitWindow("^Add/Modify Shopping$");
    ASSERT_FALSE(question.empty());
    Keys("key Escape", "^Add/Modify Shopping$");  // No
    // The message that follows, then the end.
    std::string message;
    // Polls up to 50 times, 100 ms apart plus up to 2 s per search, until a window with that title
    // and a different id appears.
    for (int i = 0; i < 50 && (message.empty() || message == question); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        message = WaitWindow("^Add/Modify Shopping$", 2);
    }
    ASSERT_FALSE(message.empty());
    ASSERT_NE(message, question);
    Shot("^Add/Modify Shopping$", "cleanup-declined");
    // Return dismisses the message; the session then ends without a new page.
    Keys("key Return", "^Add/Modify Shopping$");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "");
    EXPECT_EQ(qm::test::ReadWhole(file), host.page);
}

// 2Checkout without a seller number: OK is refused with a box, the window stays.
TEST_F(EditorSessionTest, TwoCheckoutWithoutSellerNumberIsRefused) {
    // A 2Checkout account is stored with only its email, and 2Checkout is made the selected cart;
    // no seller number is stored anywhere.
    std::string key = std::string(rk::kPaymentServicesKey) + "\\2Checkout\\me@shop.example";
    qm::platform::CreateKey(RootKey::LocalMachine, key);
    qm::platform::SetString(RootKey::LocalMachine, key, rk::k2CheckoutEmail, "me@shop.example");
    qm::platform::CreateKey(RootKey::LocalMachine, rk::kSettingsKey);
    qm::platform::SetString(RootKey::LocalMachine, rk::kSettingsKey, rk::kShoppingCart, "2Checkout");
    HostSession host;
    host.page = "<html><body>\r\n<IMG SRC=\"tee.gif\">\r\n</body></html>\r\n";
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("tee.gif"), file), 0);
    Keys("key --clearmodifiers ctrl+a type --delay 20 T-1");
    Keys("key Return");
    Shot("^Add/Modify Shopping$", "2checkout-refused");
    Keys("key Return", "^Add/Modify Shopping$");
    // The main window, found by its full title, must still be open within 3 s after the refusal
    // box is dismissed.
    ASSERT_FALSE(WaitWindow("Quillmart Shopping Cart - Add/Modify Shopping", 3).empty());
    Keys("key Escape");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "");
}

// A 20 MB page: the window comes up soon, and the page comes back whole around the button.
TEST_F(EditorSessionTest, TwentyMegabytePageStaysWhole) {
    StoreHosted("SC77");
    HostSession host;
    std::string filler;
    filler.reserve(10u << 20);  // twice: a 20 MB page
    while (filler.size() < (10u << 20)) filler += "<p>Lorem ipsum dolor sit amet, widgets.</p>\r\n";
    const std::string before = "<html><body>\r\n" + filler, after = "\r\n" + filler + "</body></html>\r\n";
    host.page = before + LinkButton("SC77", "W-1") + after;
    std::string file = env_.Dir().Write("shop.html", host.page);
    auto started = std::chrono::steady_clock::now();
    ASSERT_GE(host.Start(host.page.find("widget.gif"), file), 0);
    ASSERT_FALSE(WaitWindow(kWindowName, 10).empty());
    // The start together with the window's appearance must take under 8 s, although the wait
    // itself allows 10.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    Keys("key --clearmodifiers ctrl+a type --delay 20 BIG-1");
    Keys("key Return");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    ASSERT_GT(page->size(), before.size() + after.size());
    // compare checks each part in place, without copying out a 10 MB substring.
    EXPECT_TRUE(page->compare(0, before.size(), before) == 0);
    EXPECT_TRUE(page->compare(page->size() - after.size(), after.size(), after) == 0);
    // The search starts after the unchanged head so that it finds the text inside the new button.
    EXPECT_NE(page->find("BIG-1", before.size()), std::string::npos);
}

// Stored settings with values missing, and a button of a cart the library does not support:
// the window still opens (after the library's message for the foreign cart), and Cancel keeps
// the page.
TEST_F(EditorSessionTest, MissingStoredValuesAndAForeignCartOpenTheWindow) {
    std::string key = std::string(rk::kSettingsKey) + "\\SC9";
    // The subkey exists but holds no values, the identifier is made the default, and no cart is
    // selected.
    qm::platform::CreateKey(RootKey::LocalMachine, key);  // no ProcessingURL, no SiteDirectory
    qm::platform::SetString(RootKey::LocalMachine, rk::kSettingsKey, rk::kDefaultSCID, "SC9");
    // message records whether at least one box is expected before the main window.
    struct Case { const char* name; std::string block; bool message; };
    const Case cases[] = {
        {"missing-values", LinkButton("SC9", "W-1"), false},
        {"foreign-cart", "<FORM><A HREF=\"http://justaddcommerce.com/x\"><IMG SRC=\"j.gif\"></A></FORM>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostSession host;
        host.page = "<html><body>\r\n" + c.block + "\r\n</body></html>\r\n";
        std::string file = env_.Dir().Write("shop.html", host.page);
        // find(".gif") picks the first image on the page, which here lies inside the case's block.
        ASSERT_GE(host.Start(host.page.find(".gif"), file), 0);
        // The boxes before the window (the library's and the editor's), each answered OK.
        int boxes = 0;
        // Answers at most five boxes whose titles are exactly the library's or the editor's; the
        // main window's longer title does not match, so the loop stops once only it is left. The
        // 200 ms pause lets an answered box close before the next search.
        for (; boxes < 5; ++boxes) {
            std::string box = WaitWindow("^(Quillmart Utility DLL|Add/Modify Shopping)$", 2);
            if (box.empty()) break;
            Shot("^(Quillmart Utility DLL|Add/Modify Shopping)$", c.name + ("-box" + std::to_string(boxes)));
            qm::test::RunOn(display_->Name(), "xdotool windowfocus --sync " + box + " key Return");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // For the missing-values case no box may appear; for the foreign cart at least one must
        // appear.
        EXPECT_EQ(boxes > 0, c.message);
        Shot("Quillmart Shopping Cart - Add/Modify Shopping", c.name);
        Keys("key Escape");
        auto page = host.Finish();
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(*page, "");
        EXPECT_EQ(qm::test::ReadWhole(file), host.page);
    }
}

}  // namespace
}  // namespace qm::editor
namespace qm::editor {
namespace {

// Clicks at a point of the editor's window (at 100 % scale).
void Click(const std::string& display, const std::string& window, int x, int y) {
    // Moves to a point relative to the window and clicks there; the points below assume the
    // window's layout at 100 % scale, and the 0.3 s pause lets the click take effect.
    qm::test::RunOn(display, "xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                                 std::to_string(y) + " click 1 sleep 0.3");
}

// Apply on the Site Settings tab stores the shown settings under their keys; a special command
// typed in the first row reaches the code, written with the seven empty pairs after it.
TEST_F(EditorSessionTest, ApplyStoresTheSettingsAndSpecialCommandsReachTheCode) {
    StoreHosted("SC77");
    HostSession host;
    std::string button = LinkButton("SC77", "W-1");
    host.page = "<html><body>\r\n" + button + "\r\n</body></html>\r\n";
    std::string file = env_.Dir().Write("shop.html", host.page);
    ASSERT_GE(host.Start(host.page.find("widget.gif"), file), 0);
    std::string window = WaitWindow(kWindowName);
    ASSERT_FALSE(window.empty());
    Click(display_->Name(), window, 357, 32);   // "Site Settings"
    Click(display_->Name(), window, 373, 153);  // Merchant Name
    Keys("type --delay 20 'Hat Shop'");
    Shot(kWindowName, "site-settings");
    Click(display_->Name(), window, 410, 454);  // Apply
    std::string key = std::string(rk::kSettingsKey) + "\\SC77";
    std::string name;
    // Apply stores its values asynchronously; polls up to 30 times, 100 ms apart, for the new
    // merchant name.
    for (int i = 0; i < 30 && name != "Hat Shop"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        name = ReadRegString(key, rk::kMerchantName);
    }
    EXPECT_EQ(name, "Hat Shop");
    // The other values must still be those StoreHosted wrote; Apply must not have cleared or
    // replaced them.
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kDefaultSCID), "SC77");
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kShoppingCart), "Quillmart");
    EXPECT_EQ(ReadRegString(key, rk::kProcessingURL),
              "http://www.quillmart.com/");
    Click(display_->Name(), window, 480, 32);   // "Special Commands"
    Click(display_->Name(), window, 123, 124);  // Name01
    Keys("type --delay 20 gift");
    Click(display_->Name(), window, 425, 124);  // Value01
    Keys("type --delay 20 yes");
    Shot(kWindowName, "special-commands");
    // Return accepts the window, writing the code with the typed special command.
    Keys("key Return");
    auto page = host.Finish();
    ASSERT_TRUE(page.has_value());
    // The typed pair takes the first of the eight command slots, leaving seven empty pairs after
    // it.
    std::string expected = LinkButton("SC77", "W-1", "&gift=yes&=&=&=&=&=&=&=");
    // Ensures the special command really changes the code, so the final comparison cannot pass
    // with the old button.
    ASSERT_NE(WithoutGenerator(expected), WithoutGenerator(button));
    EXPECT_EQ(WithoutGenerator(*page),
              WithoutGenerator("<html><body>\r\n" + expected + "\r\n</body></html>\r\n"));
}

}  // namespace
}  // namespace qm::editor
