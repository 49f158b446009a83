// The reading, import, check and conversion exports as a host calls them through dlopen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/library_handle.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using Text2 = BSTR (*)(const char*, const char*);
using Text3 = BSTR (*)(const char*, const char*, const char*);
using Text4 = BSTR (*)(const char*, const char*, const char*, const char*);
using Text5 = BSTR (*)(const char*, const char*, const char*, const char*, const char*);
using GetHypertext = BSTR (*)(const char*, const char*, char*, const char*, const char*);
using ConvertForm = BSTR (*)(const char*, const char*, char*, const char*, const char*, const char*);
using HookSetter = void (*)(QmMessageBoxHook, void*);

// Each test gets its own LibraryHandle. Get resolves an export by name to the typed pointers
// above, and Take turns a returned BSTR into a std::string.
class ReadingExports : public ::testing::Test {
protected:
    test::LibraryHandle lib_;
};

TEST_F(ReadingExports, HypertextRecordAndSpecialCommandsBuffer) {
    test::ScriptedMessageBoxes boxes(lib_.Get<HookSetter>("QmSetMessageBoxHook"));
    auto get = lib_.Get<GetHypertext>("BstrGetHypertextData");
    // The buffer is filled with 'x' so the test can see the terminator the export writes. Its size
    // travels as the text "16".
    char special[16];
    std::memset(special, 'x', sizeof special);
    const char* link = "<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?MerchantID=M1&itemID=7"
                       "&Gift=wrapped&Note=longer%20than%20the%20buffer\">x</A>";
    std::string record = lib_.Take(get(link, "p.html", special, "16", "BuyQuillmart"));
    // The record is a list of quoted, comma-separated fields: processing URL, site directory,
    // merchant and item identifier.
    const std::string head = "\"http://www.quillmart.com/\",\"\",\"M1\",\"7\",";
    EXPECT_EQ(record.substr(0, head.size()), head);
    EXPECT_STREQ(special, "&Gift=wrapped");  // the second pair does not fit 16 bytes
    // Null arguments make the export return the "No action." text and also show it as a message
    // box.
    EXPECT_EQ(lib_.Take(get(link, "p.html", nullptr, nullptr, nullptr)), "BstrGetHypertextData, No action.");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"BstrGetHypertextData, No action."});
}

TEST_F(ReadingExports, TypeCheckImportAndLearn) {
    test::ScriptedMessageBoxes boxes(lib_.Get<HookSetter>("QmSetMessageBoxHook"));
    const char* form = "<FORM ACTION=\"https://www.paypal.com/cgi-bin/webscr\"><INPUT NAME=item_name VALUE=Mug>"
                       "<INPUT NAME=item_number VALUE=M-1><INPUT NAME=amount VALUE=$3></FORM>";
    EXPECT_EQ(lib_.Take(lib_.Get<Text3>("BstrDetermineButtonType")(form, nullptr, "")), "paypal,Form");
    // With every argument null, the export answers "KeepSettings".
    EXPECT_EQ(lib_.Take(lib_.Get<Text3>("BstrDetermineButtonType")(nullptr, nullptr, nullptr)), "KeepSettings");

    char special[64] = "";
    std::string record = lib_.Take(lib_.Get<ConvertForm>("BstrConvertFormData")(
        form, "p.html", special, "64", "AddToOrder",
        "itemID=item_number&itemDescription=item_name&itemPrice=amount"));
    const std::string head = "\"\",\"\",\"\",\"M-1\",\"Mug\",\"\",\"3\",";
    EXPECT_EQ(record.substr(0, head.size()), head);

    // Known item values are matched against the form's input values, and every key is returned
    // with the input name it matched or left empty.
    EXPECT_EQ(lib_.Take(lib_.Get<Text2>("BstrLearnCustomTags")(form, "itemID=M-1|itemPrice=$3")),
              "itemID=item_number&itemDescription=&itemTaxable=&itemPrice=amount&itemShippingAmount="
              "&itemShippingMeasure=&itemMaxQtyDigits=&itemQty=&ProductFilename=&itemCurrency=");
    // With no values to match, the result is empty and a "No item values" message is shown.
    EXPECT_EQ(lib_.Take(lib_.Get<Text2>("BstrLearnCustomTags")(form, nullptr)), "");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No item values"});

    auto check = lib_.Get<Text5>("BstrCheckData");
    // A payment-service form checked against hosted settings yields the CONVERT_CART prompt, with
    // the code and the question separated by a bar.
    EXPECT_EQ(lib_.Take(check(form, "shop.html", "Buy", "M1|http://www.quillmart.com/|d", nullptr)),
              "CONVERT_CART|This file currently has non-Quillmart shopping cart code. Convert shopping cart code in file?");
    EXPECT_EQ(lib_.Take(check(form, nullptr, nullptr, nullptr, nullptr)), "Success");
    // With all arguments null, the record starts with the ERROR_NO_IMAGE field.
    EXPECT_EQ(lib_.Take(lib_.Get<Text2>("BstrGetShoppingData")(nullptr, nullptr)).substr(0, 17), "\"ERROR_NO_IMAGE\",");
}

TEST_F(ReadingExports, CleanUpAndConvert) {
    test::ScriptedMessageBoxes boxes(lib_.Get<HookSetter>("QmSetMessageBoxHook"));
    test::TempDir dir;
    const std::string page = dir.Write("page.html", "x");
    // Queues IDNO as the scripted answer for a message box the cleanup shows.
    boxes.Queue({IDNO});
    // The first QM-SELECTED marker is kept and the second is removed. The page's previous content
    // is saved alongside it with a ".bak" suffix.
    EXPECT_EQ(lib_.Take(lib_.Get<Text2>("BstrCleanUpData")("a<QM-SELECTED>b<QM-SELECTED>c", page.c_str())),
              "a<QM-SELECTED>bc");
    EXPECT_EQ(test::ReadWhole(page + ".bak"), "a<QM-SELECTED>b<QM-SELECTED>c");
    auto convert = lib_.Get<Text4>("BstrConvertToHypertext");
    // A block with no button link comes back unchanged.
    EXPECT_EQ(lib_.Take(convert("<p>x</p>", page.c_str(), "Buy", nullptr)), "<p>x</p>");
    std::string converted = lib_.Take(convert(
        "<a href=\"http://www.quillmart.com/cgi-bin/shopping.pl?MerchantID=OLD&itemID=9\"><img src=b.gif></a>",
        page.c_str(), "Buy", "NEW|http://www.quillmart.com/|shop"));
    // The merchant from the new settings replaces OLD, and AddAndCheckout is written before the
    // item identifier.
    EXPECT_NE(converted.find("MerchantID=NEW&BuyMethod=AddAndCheckout&itemID=9"), std::string::npos) << converted;
}

}  // namespace
}  // namespace qm
