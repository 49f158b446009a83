// Button record initialisation and the site-settings string parser.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/records.h"
#include "support/packed.h"

namespace qm {
using test::Value;
namespace {

// Checks InitImage's defaults: type IMAGE_PLAIN, a quantity of "1", null pop-up input, zero pop-up
// sizes and bNoRepeat off.
TEST(InitImage, SetsTheInitialValues) {
    Image image;
    const char* marker = "untouched";
    // A reserved slot is set before the call, so the last check can show InitImage leaves it as it
    // was.
    image.pReserved[0][0] = marker;
    InitImage(image);
    EXPECT_EQ(image.nType, IMAGE_PLAIN);
    EXPECT_STREQ(image.pQty, "1");
    EXPECT_EQ(Value(image.pPopUpInput), nullptr);
    EXPECT_EQ(Value(image.nPopupWidth), 0);
    EXPECT_EQ(Value(image.nPopupHeight), 0);
    EXPECT_EQ(image.bNoRepeat, 0);
    // The listed text fields must all be non-null empty strings, unlike the pop-up input above,
    // which stays null.
    for (const char* text : {image.pOrigTag, image.pID, image.pTaxable, image.pPrice,
                             image.pExtraText1, image.pExtraText7, image.pAddToOrderMethod,
                             image.pSpecialCommands, image.pReviewCheckoutTarget}) {
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
    }
    // Every one of the kAttributeSlots attribute texts starts empty.
    for (size_t i = 0; i < kAttributeSlots; ++i) EXPECT_STREQ(image.pAttribute[i], "");
    EXPECT_EQ(Value(image.pReserved[0][0]), marker);  // the reserved lists are left alone
}

// Each nullptr below means the field must be null after parsing, not just empty.
struct SettingsCase {
    const char* settings;
    int32_t cartType;
    const char* account;     // pNonQuillmartCartID, nullptr for absent
    const char* merchant;    // pMerchantID, nullptr for absent
    const char* processing;  // pProcessingURL, nullptr for absent
};

TEST(ParseRegistryData, DecidesTheCartTypeFromTheFirstField) {
    const SettingsCase cases[] = {
        {"PayPalseller@example.com|x", PAYPAL_CART, "seller@example.com", "seller@example.com", nullptr},
        {"PayPal|seller@example.com", PAYPAL_CART, "", "", nullptr},
        {"2Checkout|1234", TWOCHECKOUT_CART, nullptr, nullptr, nullptr},
        {"NOCHEXshop@example.com", NOCHEX_CART, "shop@example.com", "shop@example.com", nullptr},
        {"paypal|x", HOSTED_CART, nullptr, "paypal", "x"},  // compared exactly
        {"M100|http://www.quillmart.com/|shop", HOSTED_CART, nullptr, "M100", "http://www.quillmart.com/"},
        {"", HOSTED_CART, nullptr, "", ""},
    };
    for (const SettingsCase& c : cases) {
        // The parser takes a separate writable copy, so c.settings itself stays as written.
        std::string work = c.settings;
        const RegistryData& data = ParseRegistryData(c.settings, work);
        SCOPED_TRACE(c.settings);
        EXPECT_EQ(data.nCartType, c.cartType);
        EXPECT_EQ(data.pSiteSettings, c.settings);
        // A null expectation needs a null field; anything else needs a non-null field with equal
        // text.
        auto same = [](const char* actual, const char* expected) {
            if (!expected) return actual == nullptr;
            return actual && std::string(actual) == expected;
        };
        EXPECT_TRUE(same(data.pNonQuillmartCartID, c.account));
        EXPECT_TRUE(same(data.pMerchantID, c.merchant));
        EXPECT_TRUE(same(data.pProcessingURL, c.processing));
    }
}

// Hosted fields by position: 0 merchant, 1 URL, 2 directory, 6 buy method, 7 quantity method, 10
// pop-up width and 11 pop-up height. Width "0" and height "abc" are kept as raw text here;
// PopupSize applies the fallback later.
TEST(ParseRegistryData, HostedCartFieldsByPosition) {
    const char* settings = "M1|http://p/|dir|$|1|Name|StayPut|Edit|True|2|0|abc";
    std::string work = settings;
    const RegistryData& data = ParseRegistryData(settings, work);
    EXPECT_STREQ(data.pSiteDirectory, "dir");
    EXPECT_STREQ(data.pBuyButtonMethod, "StayPut");
    EXPECT_STREQ(data.pQuantityMethod, "Edit");
    EXPECT_STREQ(data.pPopUpWidthValue, "0");
    EXPECT_STREQ(data.pPopUpHeightValue, "abc");

    std::string shortWork = "M1|http://p/";  // missing fields are empty, not absent
    const RegistryData& few = ParseRegistryData("M1|http://p/", shortWork);
    ASSERT_NE(few.pPopUpHeightValue, nullptr);
    EXPECT_STREQ(few.pPopUpHeightValue, "");
    EXPECT_STREQ(few.pSiteDirectory, "");
}

// The split stops at 13 fields: the thirteenth keeps everything after the twelfth bar, bars
// included.
TEST(SplitSettingsFields, ThirteenthFieldKeepsTheRest) {
    std::string work = "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14";
    SettingsFields fields = SplitSettingsFields(work);
    ASSERT_EQ(fields.count, 13u);
    EXPECT_STREQ(fields.field[0], "0");
    EXPECT_STREQ(fields.field[11], "11");
    EXPECT_STREQ(fields.field[12], "12|13|14");

    std::string empty;
    // An empty text gives no fields at all.
    EXPECT_EQ(SplitSettingsFields(empty).count, 0u);
    // A trailing bar adds no empty third field: the count stays 2 and field[2] is null.
    std::string closing = "PayPal|a@b.c|";
    SettingsFields two = SplitSettingsFields(closing);
    EXPECT_EQ(two.count, 2u);
    EXPECT_EQ(two.field[2], nullptr);
}

// PopupSize reads the leading digits: "640px" gives 640. Zero, no digits or a null text gives the
// fallback, and a value too large for int32 stops at INT32_MAX.
TEST(PopupSize, FallsBackWhenNotAboveZero) {
    EXPECT_EQ(PopupSize("0", 550), 550);
    EXPECT_EQ(PopupSize("abc", 550), 550);
    EXPECT_EQ(PopupSize("", 500), 500);
    EXPECT_EQ(PopupSize(nullptr, 500), 500);
    EXPECT_EQ(PopupSize("640px", 550), 640);
    EXPECT_EQ(PopupSize("99999999999", 550), INT32_MAX);
}

}  // namespace
}  // namespace qm
