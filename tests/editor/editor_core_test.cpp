// The editor's core without widgets: its text procedures, the exchange record, the stored cart
// settings, the add request and Apply.
#include <gtest/gtest.h>

#include "common/registry_keys.h"
#include "editor/core/apply_settings.h"
#include "editor/core/button_fields.h"
#include "editor/core/button_request.h"
#include "editor/core/cart_settings.h"
#include "editor/core/checkout.h"
#include "editor/core/identifiers.h"
#include "editor/core/text_procedures.h"
#include "editor_env.h"
#include "recording_notifier.h"

namespace qm::editor {
namespace {

namespace rk = qm::regkeys;
using qm::test::EditorEnv;
using qm::test::RecordingNotifier;

// In non-strict mode, runs of spaces collapse to one, the ends are trimmed and a tab is kept. In
// strict mode, tab, CR, LF, DEL, other control bytes and bytes above 126 are dropped, and a NUL
// ends the text ("ab\0cd" gives "ab"). In "\t a", dropping the tab leaves a leading space that is
// then trimmed, giving "a".
TEST(EditorText, CleanText) {
    struct Case {
        std::string in;
        bool strict;
        std::string out;
    } cases[] = {
        {"  a  b   c  ", false, "a b c"},
        {"a\tb\r\nc\xE9", true, "abc"},  // tab, CR LF and a character above 126 go
        {"a\tb", false, "a\tb"},
        {std::string("ab\0cd", 5), true, "ab"},
        {"x\x7F\x01y", true, "xy"},
        {"\t a", true, "a"},
        {"", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanText(c.in, c.strict), c.out) << c.in;
}

// A value runs from the opening quote to the next "," or to the closing quote. The value and its
// separator are removed from the record, so a lone comma inside a value stays. With no quotes, or
// only an opening quote, the result is "" and the record is left as it was.
TEST(EditorText, NextQuotedValue) {
    struct Case {
        std::string record, value, rest;
    } cases[] = {
        {"\"a\",\"b\",\"c\"", "a", "\"b\",\"c\""},
        {"\"a,b, c\",\"d\"", "a,b, c", "\"d\""},  // commas without "," stay in the value
        {"\"last\"", "last", ""},                  // the record's last value
        {"\"\",\"x\"", "", "\"x\""},
        {"no quotes", "", "no quotes"},
        {"\"open only", "", "\"open only"},
    };
    for (const Case& c : cases) {
        // The procedure consumes its argument, so each case works on a copy.
        std::string record = c.record;
        EXPECT_EQ(NextQuotedValue(record), c.value) << c.record;
        EXPECT_EQ(record, c.rest) << c.record;
    }
}

// SplitAtBar returns the text before the first '|' and leaves only what follows the bar. Without a
// bar it returns the whole text and empties it.
TEST(EditorText, SplitAtBarAndSpecialCommands) {
    std::string text = "PayPal|me@shop.example|x";
    EXPECT_EQ(SplitAtBar(text), "PayPal");
    EXPECT_EQ(text, "me@shop.example|x");
    std::string none = "alone";
    EXPECT_EQ(SplitAtBar(none), "alone");
    EXPECT_EQ(none, "");

    // "&=" still gives a pair with an empty name and value, so parsing goes on to "&c=".
    std::string commands = "&a=1&b=two&=&c=";
    std::string name, value;
    std::vector<std::pair<std::string, std::string>> pairs;
    while (NextSpecialCommand(commands, name, value)) pairs.emplace_back(name, value);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{
                         {"a", "1"}, {"b", "two"}, {"", ""}, {"c", ""}}));
    // A call that finds no pair returns false and leaves both outputs empty.
    std::string bad = "no pairs";
    EXPECT_FALSE(NextSpecialCommand(bad, name, value));
    EXPECT_TRUE(name.empty() && value.empty());
}

TEST(EditorText, Utf8AndEmail) {
    // C3 A9 is a complete two-byte sequence. A lone E9, a truncated C3 and the two-byte encoding
    // of '/' (C0 AF) are all refused.
    EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9"));
    EXPECT_FALSE(IsValidUtf8("caf\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));  // over-long form
    EXPECT_TRUE(IsValidEmail("a.b@shop.example"));
    for (const char* bad : {"", "a@b", "@shop.example", "a@@shop.example", "a b@shop.example"})
        EXPECT_FALSE(IsValidEmail(bad)) << bad;
}

// Joins the values as quoted, comma-separated text, for example {"u","d"} gives "\"u\",\"d\"". An
// empty list gives "".
std::string Record(const std::vector<std::string>& values) {
    std::string record;
    for (const auto& v : values) record += (record.empty() ? "\"" : ",\"") + v + "\"";
    return record;
}

// Shows the positions of the 34-value record. Value 2 splits at the bar into cartName and
// merchantID. Value 7 is the first attribute's title. Value 8 "DESC:desc|method|||options" gives
// the description, the method and everything after the empty pair as options. Values 27, 30 and 33
// hold buyMethod, defaultQuantity and checkoutTarget. The return value is the count of values
// read.
TEST(EditorRecord, ReadsAllValuesAttributesAndAccount) {
    std::vector<std::string> values(34);
    values[0] = "http://www.quillmart.com/";
    values[2] = "PayPal|me@shop.example";
    values[3] = "W-1";
    values[7] = "Size";
    values[8] = "DESC:Pick one|DROPDOWN|||S|M|L";
    values[27] = "StayPut";
    values[30] = "2";
    values[33] = "_top";
    ButtonFields fields;
    EXPECT_EQ(ParseExchangeRecord(Record(values), fields), 34);
    EXPECT_EQ(fields.cartName, "PayPal");
    EXPECT_EQ(fields.merchantID, "me@shop.example");
    EXPECT_EQ(fields.itemID, "W-1");
    EXPECT_EQ(fields.attributes[0].title, "Size");
    EXPECT_EQ(fields.attributes[0].description, "Pick one");
    EXPECT_EQ(fields.attributes[0].method, "DROPDOWN");
    EXPECT_EQ(fields.attributes[0].options, "S|M|L");
    // The definition rebuilt from the parsed attribute must equal the original text exactly.
    EXPECT_EQ(AttributeDefinition(fields.attributes[0]), values[8]);
    EXPECT_EQ(fields.buyMethod, "StayPut");
    EXPECT_EQ(fields.defaultQuantity, "2");
    EXPECT_EQ(fields.checkoutTarget, "_top");
}

TEST(EditorRecord, ShortAndForeignRecordsLeaveTheRestEmpty) {
    ButtonFields fields;
    EXPECT_EQ(ParseExchangeRecord(Record({"u", "d", "m", "id"}), fields), 4);
    EXPECT_EQ(fields.itemID, "id");
    EXPECT_TRUE(fields.checkoutTarget.empty());
    ButtonFields message;
    // A plain library message, not a quoted record, reads as zero values.
    EXPECT_EQ(ParseExchangeRecord("BstrGetHypertextData, No action.", message), 0);
}

TEST(EditorRecord, SpecialCommandsText) {
    std::array<SpecialCommand, kSpecialCommandPairs> pairs{};
    // The empty text has eight "&=" groups, one per pair, and the text always lists every pair.
    EXPECT_EQ(SpecialCommandsText(pairs), "&=&=&=&=&=&=&=&=");
    ParseSpecialCommands("&ship=ground&gift=yes", pairs);
    EXPECT_EQ(pairs[1].name, "gift");
    EXPECT_EQ(SpecialCommandsText(pairs), "&ship=ground&gift=yes&=&=&=&=&=&=");
    pairs[0].value = std::string(5000, 'v');
    // An overlong value is cut so the text fills the buffer size minus one character.
    EXPECT_EQ(SpecialCommandsText(pairs).size(), kSpecialCommandsBufferSize - 1);
}

// Taxable " True\t" comes back trimmed as "True". The site settings are fourteen bar-separated
// fields starting with MerchantID, ProcessingURL, SiteDirectory, ShippingSymbol and Taxable. An
// identifier with no stored entry gives all fourteen fields empty (13 bars).
TEST(EditorSettings, SaveLoadAndSiteSettings) {
    EditorEnv env;
    RecordingNotifier n;
    ASSERT_TRUE(SaveQuillmartSettings(n, "SC1", {{rk::kMerchantID, "SC1"},
                                                 {rk::kProcessingURL, "http://p/"},
                                                 {rk::kSiteDirectory, "shopcart/qmshops/"},
                                                 {rk::kShippingSymbol, "2"},
                                                 {rk::kTaxable, " True\t"}}));
    ASSERT_TRUE(WriteRegString(n, rk::kSettingsKey, rk::kDefaultSCID, "SC1"));
    CartSettings settings = LoadCartSettings(n, kQuillmart);
    EXPECT_EQ(settings.cart, "Quillmart");
    EXPECT_EQ(settings.defaultSCID, "SC1");
    EXPECT_EQ(settings.siteSettings, "SC1|http://p/|shopcart/qmshops/|2|True|||||||||");
    EXPECT_EQ(HostedSiteSettings(settings, "other"), "|||||||||||||");
    EXPECT_TRUE(n.messages.empty());
    // An empty value is refused and reported through the notifier.
    EXPECT_FALSE(WriteRegString(n, rk::kSettingsKey, rk::kDefaultSCID, ""));
    EXPECT_EQ(n.messages.back().text, "ERROR: Name or Value has no data");
}

TEST(EditorSettings, EmptyAccountsAndDeletes) {
    EditorEnv env;
    RecordingNotifier n;
    EXPECT_FALSE(SavePayPalSettings(n, "", {}));
    EXPECT_EQ(n.messages.back().text, "ERROR:passing a empty string as PayPal Email!");
    // After the refused save, the shopping-cart choice still reads "PayPal".
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kShoppingCart), "PayPal");
    EXPECT_FALSE(SaveNochexSettings(n, "", {}));
    EXPECT_EQ(n.messages.back().text, "ERROR:passing a empty string as Email!");

    SaveQuillmartSettings(n, "SC1", {{rk::kMerchantID, "SC1"}});
    WriteRegString(n, rk::kSettingsKey, rk::kDefaultSCID, "SC1");
    // Deleting the identifier that is the default also clears DefaultSCID.
    EXPECT_TRUE(DeleteIdentifier(n, "SC1"));
    EXPECT_EQ(n.messages.back().text, "MerchantID deleted");
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kDefaultSCID), "");
    EXPECT_FALSE(DeleteIdentifier(n, ""));
    EXPECT_EQ(n.messages.back().text, "ShoppingCartID has no value. cannot deleted ");
    EXPECT_FALSE(DeleteMerchantKey(n, "never-stored"));
    EXPECT_EQ(n.messages.back().text, "Error cannot delete key");

    SavePayPalSettings(n, "me@shop.example", {{rk::kPayPalEmail, "me@shop.example"}});
    // The notifier answers queued questions from answers. "No" keeps the account entry and "Yes"
    // deletes it.
    n.answers = {kAnswerNo};
    EXPECT_FALSE(DeletePaymentAccount(n, "me@shop.example", kPayPal));
    EXPECT_EQ(n.messages.back().caption, "Delete Email and Info");
    EXPECT_EQ(ReadRegString(std::string(rk::kPayPalKey) + "\\me@shop.example", rk::kPayPalEmail),
              "me@shop.example");
    n.answers = {kAnswerYes};
    EXPECT_TRUE(DeletePaymentAccount(n, "me@shop.example", kPayPal));
    EXPECT_EQ(ReadRegString(std::string(rk::kPayPalKey) + "\\me@shop.example", rk::kPayPalEmail),
              "");
}

EditorState PayPalState() {
    EditorState state;
    state.action = "BuyPayPal";
    state.service.ppAccount = "me@shop.example";
    // linkMode "True" makes the add request a Link operation, not a Form.
    state.service.linkMode = "True";
    state.service.ppCurrency = "EUR";
    state.service.ppAddInfo = "False";
    state.service.ppShipPerItem = "False";
    return state;
}

// The PayPal argument has twelve bar-separated fields, with currency eighth and the two flags
// next-to-last. 2Checkout needs both the seller number and the email, otherwise the result is None
// with a refusal. An empty linkMode is written as "False". A hosted cart with a merchant ID gives
// Form, or Link when linkMode is "True". Without an ID it gives None, and running the request
// returns buttonText unchanged.
TEST(EditorAddRequest, MerchantArgumentsByAction) {
    EditorState payPal = PayPalState();
    AddRequest request = PrepareAddRequest(payPal);
    EXPECT_EQ(request.operation, AddOperation::Link);
    EXPECT_EQ(request.merchantArgument, "PayPal|me@shop.example|True|||||EUR||False|False|");

    EditorState tco;
    tco.action = "Buy2Checkout";
    tco.service.tcoEmail = "me@shop.example";
    request = PrepareAddRequest(tco);
    EXPECT_EQ(request.operation, AddOperation::None);
    EXPECT_EQ(request.refusal, "You need to set Seller Number and Email for 2 checkout!");
    tco.service.sellerNumber = "123";
    EXPECT_EQ(PrepareAddRequest(tco).merchantArgument,
              "2Checkout|me@shop.example|False|123||||||");

    EditorState nochex;
    nochex.action = "BuyNOCHEX";
    nochex.service.nochexEmail = "n@shop.example";
    EXPECT_EQ(PrepareAddRequest(nochex).merchantArgument, "NOCHEX|n@shop.example|");

    EditorState hosted;
    hosted.fields.merchantID = "SC1";
    EXPECT_EQ(PrepareAddRequest(hosted).operation, AddOperation::Form);
    hosted.service.linkMode = "True";
    EXPECT_EQ(PrepareAddRequest(hosted).operation, AddOperation::Link);
    hosted.fields.merchantID.clear();
    hosted.buttonText = "<a href=\"x\">unchanged</a>";
    request = PrepareAddRequest(hosted);
    EXPECT_EQ(request.operation, AddOperation::None);
    EXPECT_EQ(RunAddRequest(hosted, request), hosted.buttonText);
}

// A PayPal apply writes the cart choice and default email under the settings key, and the
// per-account values under the PayPal key plus "\\<email>".
TEST(EditorApply, StoresTheChosenServiceUnderItsKeys) {
    EditorEnv env;
    RecordingNotifier n;
    EditorState state = PayPalState();
    state.fields.taxable = "True";
    state.fields.buyMethod = "StayPut";
    ASSERT_EQ(ApplySettings(n, state, kPayPal), ApplyOutcome::Stored);
    std::string key = std::string(rk::kPayPalKey) + "\\me@shop.example";
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kShoppingCart), "PayPal");
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kDefaultPPEmail), "me@shop.example");
    EXPECT_EQ(ReadRegString(key, rk::kPayPalCurrency), "EUR");
    EXPECT_EQ(ReadRegString(key, rk::kHyperTextLink), "True");
    EXPECT_EQ(ReadRegString(key, rk::kBuyButtonMethod), "StayPut");

    EditorState hosted;
    hosted.fields.merchantID = "SC9";
    // The unit position is stored as ShippingSymbol under the settings key plus "\\SC9".
    hosted.service.unitPosition = 3;
    ASSERT_EQ(ApplySettings(n, hosted, kQuillmart), ApplyOutcome::Stored);
    EXPECT_EQ(ReadRegString(rk::kSettingsKey, rk::kDefaultSCID), "SC9");
    EXPECT_EQ(ReadRegString(std::string(rk::kSettingsKey) + "\\SC9", rk::kShippingSymbol), "3");
    hosted.fields.merchantID.clear();
    // Without a merchant ID, a hosted apply asks for the cart dialog. An empty service name is
    // refused with a message.
    EXPECT_EQ(ApplySettings(n, hosted, kQuillmart), ApplyOutcome::NeedCartDialog);
    EXPECT_EQ(ApplySettings(n, hosted, ""), ApplyOutcome::Refused);
    EXPECT_EQ(n.messages.back().text, "Error @279!");
}

TEST(EditorCheckout, RolesMessagesAndSupportValues) {
    EXPECT_EQ(RoleForCaption("Quillmart Shopping Cart Get Order"), CheckoutRole::GetOrder);
    EXPECT_EQ(CaptionForRole(CheckoutRole::TechSupport), "Quillmart Shopping Cart Tech Support");
    EXPECT_EQ(NoCheckoutMessage("NOCHEX"),
              "Checkout button only for Quillmart or PayPal. NOCHEX do not have checkout button");
    EXPECT_EQ(NoCheckoutMessage("Quillmart"), "");
    // TechSupportValues lists eleven keys in a fixed order, gives empty values for missing keys
    // and trims the trailing space of ProcessingURL.
    StoredEntry entry{"SC1", {{"ProcessingURL", "http://p/ "}, {"Taxable", "True"}}};
    EXPECT_EQ(TechSupportValues(&entry),
              "ProcessingURL=http://p/&SiteDirectory=&DefaultQuantity=&Taxable=True&"
              "MerchantName=&BuyButtonMethod=&QuantityMethod=&NoRepeatItem=&ShippingSymbol=&"
              "PopUpWidthValue=&PopUpHeightValue=");
}

}  // namespace
}  // namespace qm::editor
