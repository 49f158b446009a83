// The editor's windows offscreen: every named control, the enabling rules, OK's code against
// the library's code for the shown values, Apply, bad input, and a PNG of every tab and dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "common/registry_keys.h"
#include "editor/core/button_request.h"
#include "editor/core/cart_settings.h"
#include "editor/core/library_text.h"
#include "editor/ui/add_modify_window.h"
#include "editor/ui/checkout_dialog.h"
#include "editor/ui/small_dialogs.h"
#include "editor_env.h"
#include "recording_notifier.h"

namespace qm::editor {
namespace {

namespace rk = qm::regkeys;
using qm::test::EditorEnv;
using qm::test::RecordingNotifier;

// Saves a PNG of the widget under the build folder, named with the scale of this run.
void SavePng(QWidget* widget, const QString& name) {
    // The file name carries the QT_SCALE_FACTOR value (default "1"), so runs at different scales
    // write to different files.
    QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    QString folder = QString(QM_BUILD_DIR) + "/editor-png";
    QDir().mkpath(folder);
    // The widget must be shown and exposed, and pending events processed, before grab() so the
    // picture has its final layout. An ASSERT here only ends SavePng.
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    QApplication::processEvents();
    QString path = folder + "/" + name + "@" + scale + ".png";
    ASSERT_TRUE(widget->grab().save(path)) << path.toStdString();
}

// Records a failure naming the missing control and returns the lookup result.
template <typename W>
W* Find(QWidget* root, const char* name) {
    W* widget = root->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Members are destroyed in reverse order, so the window goes before env resets the registry and
// removes the folders.
struct WindowFixture {
    EditorEnv env;
    RecordingNotifier notifier;
    EditorState state;
    CartSettings settings;
    std::unique_ptr<AddModifyWindow> window;

    // Settings are read from the isolated store each time. The function defaults to
    // "AddModifyShopping", which gives the normal add/modify window, and the window is resized to
    // its size hint so its pictures have the same size from run to run.
    void Open() {
        settings = LoadCartSettings(notifier, kQuillmart);
        if (state.function.empty()) state.function = "AddModifyShopping";
        window = std::make_unique<AddModifyWindow>(state, settings, nullptr, notifier);
        window->resize(window->sizeHint());
    }
};

// The object names the window must carry. The test looks them up as QObject, so menu actions such
// as ScAdmin count too.
const char* const kControlNames[] = {
    "SSTab1", "TextBox1", "TextBox2", "TextBox3", "TextBox4", "TextBox5", "ComboBox1",
    "TextBox6", "DefaultQty", "CheckBox1", "HtmlFilename", "MerchantIDLabel",
    "MerchantNameLabel", "OKButton", "CommandButton4", "CommandButton2", "BuyButtonOption1",
    "BuyButtonOption2", "BuyButtonOption3", "PopUpWidth", "PopUpHeight", "QuantityOption1",
    "QuantityOption2", "OptionButton1", "OptionButton2", "NoRepeatCheckBox",
    "HyperTextLinkCheckbox", "ApplyButton1", "ATitle1", "ATitle2", "ATitle3", "ComboBox3",
    "ComboBox4", "ComboBox5", "TextBox12", "TextBox13", "TextBox18", "TextBox19", "TextBox23",
    "TextBox24", "ADesc1", "ADesc2", "ADesc3", "AOption1", "AOption2", "AOption3",
    "AttributeHelp", "ApplyButton", "HelpButton", "Cancel", "QuillmartCart", "PayPalCart",
    "TwoCheckoutCart", "NOCHEXCart", "ComboBox2", "TextBox10", "TextBox8", "TextBox9",
    "AddSCIDbutton", "CommandButton8", "OptionButton4", "OptionButton5", "PPEmailCB",
    "PPReturnURL", "PPCancelURL", "PPImgURL", "PPMessageTitle", "PPHandling", "CurrencyCB",
    "AddInfo", "ShipPerItem", "DeletePPEmail", "TCOEmailCB", "SellerNumber", "ReceiptURL",
    "BackgroundColor", "LinkColor", "TextColor", "TCOCurrency", "NOCHEXEmailCB", "COTarget",
    "FrameInstr", "Name01", "Value01", "Name08", "Value08", "SetSpecialCommand",
    "ClearSpecialCommand", "ContactQuillmart", "ScGetOrder", "ScAdmin", "WebEditor", "ScHelp",
    "ScTechSupport", "About"};

TEST(EditorWindow, EveryControlCaptionAndToolTip) {
    WindowFixture f;
    f.Open();
    for (const char* name : kControlNames)
        EXPECT_NE(f.window->findChild<QObject*>(name), nullptr) << name;
    EXPECT_EQ(f.window->windowTitle(), "Quillmart Shopping Cart - Add/Modify Shopping");
    auto* tabs = Find<QTabWidget>(f.window.get(), "SSTab1");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    // Two of the tab captions start with a space, and the comparison is exact.
    EXPECT_EQ(titles, QStringList({" Item Information", "Preferences", "Attributes",
                                   "Site Settings", " Special Commands"}));
    EXPECT_EQ(Find<QLineEdit>(f.window.get(), "TextBox6")->toolTip(),
              "The MaxQtyDecimal applies if partial units of measurement are available for this "
              "product (i.e. 2.33 meters, 1.5 gallons).Default is zero.");
    EXPECT_EQ(Find<QCheckBox>(f.window.get(), "NoRepeatCheckBox")->toolTip(),
              "If checked the item will not be added to shopping cart more than once if user "
              "clicks multiple times");
    EXPECT_EQ(Find<QAction>(f.window.get(), "ScAdmin")->text(), "Shopping Cart Administration");
    auto* units = Find<QComboBox>(f.window.get(), "ComboBox1");
    ASSERT_EQ(units->count(), 6);
    EXPECT_EQ(units->itemText(4), "Currency");
}

// BuyButtonOption2 checks QuantityOption1 and disables the quantity choices and the popup size,
// while Option3 enables the popup width again. Option1 checks NoRepeat again. CommandButton4
// resets the preference controls: OptionButton1, CheckBox1 and the first unit.
TEST(EditorWindow, EnablingRulesAndReset) {
    WindowFixture f;
    f.Open();
    QWidget* w = f.window.get();
    f.window->show();
    Find<QRadioButton>(w, "BuyButtonOption2")->click();
    EXPECT_TRUE(Find<QRadioButton>(w, "QuantityOption1")->isChecked());
    for (const char* name : {"QuantityOption1", "QuantityOption2", "PopUpWidth", "PopUpHeight"})
        EXPECT_FALSE(Find<QWidget>(w, name)->isEnabled()) << name;
    Find<QRadioButton>(w, "BuyButtonOption3")->click();
    EXPECT_TRUE(Find<QWidget>(w, "PopUpWidth")->isEnabled());
    Find<QCheckBox>(w, "NoRepeatCheckBox")->setChecked(false);
    Find<QRadioButton>(w, "BuyButtonOption1")->click();
    EXPECT_TRUE(Find<QCheckBox>(w, "NoRepeatCheckBox")->isChecked());
    Find<QRadioButton>(w, "OptionButton2")->click();
    Find<QComboBox>(w, "ComboBox1")->setCurrentIndex(3);
    Find<QPushButton>(w, "CommandButton4")->click();
    EXPECT_TRUE(Find<QRadioButton>(w, "OptionButton1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(w, "CheckBox1")->isChecked());
    EXPECT_EQ(Find<QComboBox>(w, "ComboBox1")->currentIndex(), 0);
}

// Round trip through the library: the add request writes a link, and BstrGetHypertextData reads it
// back into a 34-value record that the opened window must show.
TEST(EditorWindow, ShowsTheRecordOfALibraryButton) {
    WindowFixture f;
    f.state.buttonText = "<IMG SRC=\"widget.gif\">";
    f.state.filename = "shop.html";
    f.state.action = "BuyQuillmart";
    f.state.fields.merchantID = "SC77";
    f.state.fields.processingURL = "http://www.quillmart.com/";
    f.state.fields.siteDirectory = "shopcart/qmshops/";
    f.state.fields.itemID = "W-1";
    f.state.fields.description = "Blue widget";
    f.state.fields.price = "9.95";
    f.state.fields.taxable = "True";
    f.state.fields.buyMethod = "StayPut";
    f.state.fields.attributes[0] = {"Size", "Pick", "DROPDOWN", "", "", "S|M"};
    f.state.service.linkMode = "True";
    // The library writes the link, then reads it back into the exchange record.
    std::string code = RunAddRequest(f.state, PrepareAddRequest(f.state));
    ASSERT_NE(code.find("W-1"), std::string::npos) << code;
    // The zero-filled 1000-byte command buffer matches the size passed as the text "1000".
    std::vector<char> commands(1000, '\0');
    std::string record = TakeLibraryText(BstrGetHypertextData(code.c_str(), "shop.html",
                                                              commands.data(), "1000",
                                                              "BuyQuillmart"));
    EditorState shown;
    shown.filename = "shop.html";
    ASSERT_EQ(ParseExchangeRecord(record, shown.fields), 34) << record;
    f.state = shown;
    f.Open();
    QWidget* w = f.window.get();
    EXPECT_EQ(Find<QLineEdit>(w, "TextBox1")->text(), "W-1");
    EXPECT_EQ(Find<QLineEdit>(w, "TextBox2")->text(), "Blue widget");
    EXPECT_EQ(Find<QLineEdit>(w, "TextBox3")->text(), "9.95");
    EXPECT_EQ(Find<QLineEdit>(w, "ATitle1")->text(), "Size");
    EXPECT_EQ(Find<QComboBox>(w, "ComboBox3")->currentText(), "DROPDOWN");
    EXPECT_EQ(Find<QComboBox>(w, "AOption1")->currentText(), "S|M");
    // The stored buy method "StayPut" shows as BuyButtonOption1.
    EXPECT_TRUE(Find<QRadioButton>(w, "BuyButtonOption1")->isChecked());
    EXPECT_EQ(Find<QComboBox>(w, "ComboBox2")->currentText(), "SC77");
    EXPECT_EQ(Find<QLineEdit>(w, "HtmlFilename")->text(), "shop.html");
}

// The 38 arguments in the documented order, written out, against what OK computes.
TEST(EditorWindow, OkCodeIsTheLibraryCodeForTheShownValues) {
    WindowFixture f;
    f.state.buttonText = "<IMG SRC=\"widget.gif\">";
    f.state.filename = "shop.html";
    f.state.fields.merchantID = "SC5";
    f.state.fields.processingURL = "http://www.quillmart.com/";
    f.state.fields.siteDirectory = "shopcart/qmshops/";
    f.Open();
    QWidget* w = f.window.get();
    QTest::keyClicks(Find<QLineEdit>(w, "TextBox1"), "A-7");
    QTest::keyClicks(Find<QLineEdit>(w, "TextBox2"), "Red hat");
    QTest::keyClicks(Find<QLineEdit>(w, "TextBox3"), "12.50");
    QTest::keyClicks(Find<QLineEdit>(w, "TextBox4"), "3");
    QTest::keyClicks(Find<QLineEdit>(w, "Name01"), "gift");
    QTest::keyClicks(Find<QLineEdit>(w, "Value01"), "yes");
    Find<QRadioButton>(w, "BuyButtonOption3")->click();
    QTest::keyClicks(Find<QLineEdit>(w, "PopUpWidth"), "400");
    Find<QCheckBox>(w, "HyperTextLinkCheckbox")->setChecked(true);
    EditorState edited = f.state;
    // ReadInto fills a copy, so f.state keeps the values the window was opened with.
    f.window->ReadInto(edited);
    EXPECT_EQ(SpecialCommandsText(edited.fields.specialCommands), "&gift=yes&=&=&=&=&=&=&=");
    std::string viaWindow = RunAddRequest(edited, PrepareAddRequest(edited));
    const char* e = "";
    std::string direct = TakeLibraryText(BstrAddHypertextShopping(
        "BuyQuillmart", "<IMG SRC=\"widget.gif\">", "shop.html", "http://www.quillmart.com/",
        "shopcart/qmshops/", "SC5", "A-7", "Red hat", "False", "12.50", "", "", "", "", "", "",
        "3", "", "", "", e, e, e, e, e, e, e, e, e, e, "AddPopUp", "Fixed", "False", "", "400",
        "", "&gift=yes&=&=&=&=&=&=&=", ""));
    EXPECT_EQ(viaWindow, direct);
    EXPECT_NE(viaWindow.find("A-7"), std::string::npos);
}

// OK with a 2Checkout email but no seller number shows the refusal, and the window stays open and
// unfinished.
TEST(EditorWindow, TwoCheckoutWithoutSellerNumberIsRefused) {
    WindowFixture f;
    f.state.cart = "2Checkout";
    f.state.action = "Buy2Checkout";
    f.state.service.tcoEmail = "me@shop.example";
    f.Open();
    f.window->show();
    Find<QPushButton>(f.window.get(), "OKButton")->click();
    ASSERT_FALSE(f.notifier.messages.empty());
    EXPECT_EQ(f.notifier.messages.back().text,
              "You need to set Seller Number and Email for 2 checkout!");
    EXPECT_FALSE(f.window->Finished());
    EXPECT_TRUE(f.window->isVisible());
}

// Apply stores under the identifier typed into the combo box. Unit index 2 is stored as
// ShippingSymbol "2", and the new identifier becomes the combo box's first entry.
TEST(EditorWindow, ApplyStoresTheHostedSettings) {
    WindowFixture f;
    f.Open();
    QWidget* w = f.window.get();
    f.window->show();
    Find<QComboBox>(w, "ComboBox2")->setEditText("SC42");
    QTest::keyClicks(Find<QLineEdit>(w, "TextBox10"), "Hat Shop");
    QTest::keyClicks(Find<QLineEdit>(w, "TextBox8"), "http://www.quillmart.com/");
    Find<QComboBox>(w, "ComboBox1")->setCurrentIndex(2);
    Find<QRadioButton>(w, "QuillmartCart")->click();
    Find<QPushButton>(w, "ApplyButton")->click();
    std::string key = std::string(rk::kSettingsKey) + "\\SC42";
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kDefaultSCID), "SC42");
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kShoppingCart), "Quillmart");
    EXPECT_EQ(ReadRegString(key, rk::kMerchantName), "Hat Shop");
    EXPECT_EQ(ReadRegString(key, rk::kShippingSymbol), "2");
    EXPECT_EQ(ReadRegString(key, rk::kProcessingURL), "http://www.quillmart.com/");
    EXPECT_EQ(Find<QComboBox>(w, "ComboBox2")->findText("SC42"), 0);
}

// Latin-1 bytes, a bar, quotes, CR LF and a 5000-character item ID must pass through ReadInto
// unchanged and still give library code.
TEST(EditorWindow, BadFieldValuesReachTheLibraryWhole) {
    WindowFixture f;
    f.state.page = "caf\xE9";  // not UTF-8: texts are Latin-1 both ways
    f.state.buttonText = "<IMG SRC=\"w.gif\">";
    f.state.filename = "shop.html";
    f.state.fields.merchantID = "SC5";
    f.state.fields.description = "caf\xE9 | \"quoted\"\r\nline";
    f.state.fields.itemID = std::string(5000, 'x');
    f.Open();
    EditorState edited = f.state;
    f.window->ReadInto(edited);
    EXPECT_EQ(edited.fields.description, f.state.fields.description);
    EXPECT_EQ(edited.fields.itemID.size(), 5000u);
    std::string code = RunAddRequest(edited, PrepareAddRequest(edited));
    EXPECT_FALSE(code.empty());
}

TEST(EditorWindow, SettingsOnlyWithoutAButton) {
    WindowFixture f;
    // A "General|..." function opens the window for settings only: the item tab is disabled and
    // Site Settings (tab 3) is current.
    f.state.function = "General|Qmeditor was not called from a document editor!";
    f.Open();
    auto* tabs = Find<QTabWidget>(f.window.get(), "SSTab1");
    EXPECT_FALSE(tabs->isTabEnabled(0));
    EXPECT_TRUE(tabs->isTabEnabled(3));
    EXPECT_EQ(tabs->currentIndex(), 3);
}

TEST(EditorPng, EveryTabAndDialog) {
    WindowFixture f;
    f.state.filename = "shop.html";
    f.state.fields.merchantID = "SC5";
    f.state.fields.itemID = "W-1";
    f.state.fields.description = "Blue widget";
    f.state.fields.price = "9.95";
    f.Open();
    auto* tabs = Find<QTabWidget>(f.window.get(), "SSTab1");
    auto* services = Find<QTabWidget>(f.window.get(), "ServiceTabs");
    const char* tabNames[] = {"item", "preferences", "attributes", "site", "special"};
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        SavePng(f.window.get(), QString("addmodify-%1").arg(tabNames[i]));
    }
    // The service tabs sit on the Site Settings tab, so it is selected before they are captured.
    tabs->setCurrentIndex(3);
    const char* serviceNames[] = {"quillmart", "paypal", "2checkout", "nochex"};
    for (int i = 0; i < services->count(); ++i) {
        services->setCurrentIndex(i);
        SavePng(f.window.get(), QString("addmodify-site-%1").arg(serviceNames[i]));
    }
    f.window->hide();
    for (const char* caption :
         {"Quillmart Shopping Cart Checkout", "Quillmart Shopping Cart PayPal Checkout",
          "Quillmart Shopping Cart Setup", "Quillmart Shopping Cart Get Order",
          "Quillmart Shopping Cart Tech Support"}) {
        CheckoutDialog dialog(caption, f.state, f.settings, nullptr, f.notifier);
        // The name uses the caption from its fourth word onward with spaces turned into dashes,
        // for example "Quillmart Shopping Cart Get Order" gives "checkout-Get-Order".
        SavePng(&dialog, QString("checkout-%1").arg(QString(caption).section(' ', 3).replace(' ', '-')));
    }
    ShoppingCartIdDialog cartId(f.notifier);
    SavePng(&cartId, "shoppingcartid");
    AddShoppingCartIdDialog addId(f.notifier);
    SavePng(&addId, "addshoppingcartid");
    DeleteMerchantIdDialog deleteId(f.notifier, "SC5");
    SavePng(&deleteId, "deletemerchantid");
    ConvertDialog convert("");
    SavePng(&convert, "convertfrm");
    AboutDialog about(f.notifier);
    SavePng(&about, "frmabout");
    QMessageBox box(QMessageBox::Question, "Delete Email and Info",
                    "Do you want to delete Email and Merchant Info?",
                    QMessageBox::Yes | QMessageBox::No);
    SavePng(&box, "messagebox");
}

}  // namespace
}  // namespace qm::editor

int main(int argc, char** argv) {
    // QApplication must exist before any test builds a widget.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
