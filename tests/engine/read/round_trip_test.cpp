// Round trip of generated button records: each writer's code read back by its reader gives the
// values the format carries. What a format does not carry is left out of its comparison:
// - hosted link: the buy methods "ReviewCheckout" and "AddAndCheckout" read back alike
//   ("ReviewCheckout"), and the quantity method "Edit" makes the method "AddPopUp"; the pop-up
//   sizes only travel in a pop-up (script) link; taxable reads back as "1" or "0";
// - hosted form (read with the library's own mapping): the pop-up sizes are not read; the buy
//   methods read back as for the link; runs of blanks become one blank;
// - PayPal: taxable, buy method, no-repeat flag and target are not read; attributes are written
//   unencoded and are left out; the measure only travels with a shipping amount;
// - 2Checkout and NOCHEX: only identifier, description and price (and the account).
// No format carries a literal "0x"/"\x" followed by capital hex digits or a literal "%20",
// "%22", "%26", "%27" in a value: the reader decodes them; the generator avoids them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "common/caller.h"
#include "engine/write/add_modify.h"
#include "engine/model/button_state.h"
#include "engine/read/form_import.h"
#include "engine/read/hypertext_reader.h"
#include "engine/model/records.h"
#include "support/message_boxes.h"
#include "support/packed.h"

namespace qm {
namespace {

using test::Value;

// Maps null to empty text, because the generated records use both null (pTaxable) and kEmptyText
// for absent values, and the readers' output is compared against either.
std::string S(const char* text) { return text ? text : ""; }

// Wraps a seeded mt19937, so a fixed seed gives the same records on every run and a failing record
// can be reproduced.
class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}
    // Both bounds are inclusive.
    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    // Text with blanks, quotes, "&", "#", "=", bars and 8-bit characters.
    std::string Text(int minimum, int maximum, bool bars = true) {
        // The alphabet has no 'x', '%', '\\' or '+', so generated text can never form an escape
        // that a reader would decode.
        static const std::string chars = "abcdeABCDE0123456789 \"'&#=|-.,\xE9\xFC\xA3";
        std::string text;
        int length = Number(minimum, maximum);
        while (static_cast<int>(text.size()) < length) {
            char c = chars[static_cast<size_t>(Number(0, static_cast<int>(chars.size()) - 1))];
            // Bars are skipped when not allowed, because the bar separates attribute fields.
            if (c == '|' && !bars) continue;
            text += c;
        }
        return text;
    }
    // One draw in four gets a leading "$". Cents run from 10 to 99, so there are always two
    // digits; for example "$12.34" should read back as "12.34".
    std::string Price() { return (Number(0, 3) == 0 ? "$" : "") + std::to_string(Number(0, 999)) + "." + std::to_string(Number(10, 99)); }
    std::string Digits() { return std::to_string(Number(1, 99)); }
    // Builds one attribute in the current form, using one of six shapes.
    std::string Attribute() {
        std::string text = Text(1, 8, false) + "|DESC:" + Text(0, 8, false);
        switch (Number(0, 5)) {
            case 0: return text + "|TEXTAREA|" + Digits() + "|" + Digits() + "|";
            case 1: return text + "|RADIO|||" + Text(1, 5) + "|" + Text(1, 5);
            case 2: return text + "|CHECKBOX|||" + Text(1, 5) + "|x";
            case 3: return text + "|EDITABLE|||a|b|c";
            case 4: return text + "|DROPDOWN|||PredefinedList" + std::to_string(Number(1, 9));
            default: return text + "|DROPDOWN|||" + Text(1, 5) + "|" + Text(1, 5) + "|" + Text(1, 5);
        }
    }

private:
    std::mt19937 rng_;
};

// One generated record and the texts it points to.
struct Generated {
    // A deque keeps its elements in place when it grows, so the c_str pointers stored in the
    // record stay valid as more texts are added.
    std::deque<std::string> texts;
    Image image{};
    bool taxable = true;
    std::string price;  // as written: without the leading "$"

    // Stores the text and returns a pointer that lives as long as this Generated.
    const char* Keep(std::string text) {
        texts.push_back(std::move(text));
        return texts.back().c_str();
    }
};

Generated Generate(Generator& gen) {
    static const char* kMethods[] = {"StayPut", "ReviewCheckout", "AddPopUp", "AddAndCheckout"};
    Generated g;
    Image& image = g.image;
    InitImage(image);
    image.nType = IMAGE_ADD_ITEM;
    image.pID = g.Keep(gen.Text(1, 12));
    image.pDescription = g.Keep(gen.Text(0, 20));
    g.taxable = gen.Number(0, 1) == 1;
    // Not taxable is written as null; the hosted readers return it as "0".
    image.pTaxable = g.taxable ? "1" : nullptr;
    std::string price = gen.Price();
    image.pPrice = g.Keep(price);
    g.price = price[0] == '$' ? price.substr(1) : price;
    bool shipping = gen.Number(0, 1) == 1;
    // kEmptyText rather than null, because the PayPal check dereferences pShippingAmount.
    image.pShippingAmount = shipping ? g.Keep(gen.Digits() + ".00") : kEmptyText;
    // A measure is only drawn when there is a shipping amount.
    image.pShippingMeasure = shipping && gen.Number(0, 1) ? g.Keep(gen.Digits()) : kEmptyText;
    image.pMaxQtyDigits = gen.Number(0, 1) ? g.Keep(gen.Digits()) : kEmptyText;
    image.pQty = g.Keep(gen.Digits());
    // At most three attributes, which is why the comparisons cover slots 0 to 2.
    int attributes = gen.Number(0, 3);
    for (int i = 0; i < attributes; ++i) image.pAttribute[i] = g.Keep(gen.Attribute());
    image.pAddToOrderMethod = kMethods[gen.Number(0, 3)];
    image.pQuantityMethod = gen.Number(0, 1) ? "Edit" : "Fixed";
    image.bNoRepeat = static_cast<uint8_t>(gen.Number(0, 1));
    image.nPopupWidth = gen.Number(100, 900);
    image.nPopupHeight = gen.Number(100, 900);
    image.pReviewCheckoutTarget = gen.Number(0, 1) ? "main" : kEmptyText;
    image.pImageFilename = "buy.gif";
    image.pImageWidth = "40";
    image.pImageHeight = "20";
    return g;
}

// Folds each run of blanks into one, matching what the form reader does; for example "a   b"
// becomes "a b".
std::string Collapse(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

class RoundTrip : public ::testing::Test {
protected:
    // Clears the button state and sets the editor as caller before each test, so no test depends
    // on what an earlier one left behind.
    void SetUp() override {
        ResetButtons();
        ResetCaller();
        Caller().name = "QuillmartEditor";
        Caller().code = QUILLMART_EDITOR;
    }
    void TearDown() override { ResetCaller(); }

    // Takes the record by value. A writer that returns nothing yields "", which the ASSERT_FALSE
    // in each test catches.
    static std::string Write(const char* action, Image image, const WebSite& site, const char* output) {
        std::optional<std::string> code =
            AddModifyShopping(action, "<IMG SRC=\"buy.gif\">", "shop/page.html", site, image, output, nullptr);
        return code.value_or("");
    }
    static Image ReadLink(const std::string& code, WebSite& site, std::string& special) {
        int selection = 0, images = 0;
        site = EmptyWebSite();
        // A 4096-byte special buffer is large enough for anything the writers emit, so no pair is
        // cut.
        return GetHypertextData(code, selection, images, site, {&special, 4096});
    }

    test::ScriptedMessageBoxes boxes_;  // warnings of the writers are answered and ignored
};

constexpr int kRecords = 300;

TEST_F(RoundTrip, HostedLinks) {
    Generator gen(20261212);
    WebSite site = EmptyWebSite();
    site.pProcessingURL = "http://www.quillmart.com/";
    site.pSiteDirectory = "shop";
    site.pMerchantID = "M42";
    for (int n = 0; n < kRecords; ++n) {
        Generated g = Generate(gen);
        const Image& in = g.image;
        std::string code = Write("BuyQuillmart", in, site, "Hypertext");
        ASSERT_FALSE(code.empty()) << n;
        WebSite read;
        std::string special;
        Image out = ReadLink(code, read, special);
        SCOPED_TRACE(code);
        // Setting QM_SHOW_SAMPLE prints the code of the fourth record, for inspection.
        if (n == 3 && std::getenv("QM_SHOW_SAMPLE")) std::printf("%s\n", code.c_str());
        EXPECT_EQ(Value(read.nCartType), HOSTED_CART);
        EXPECT_EQ(S(read.pProcessingURL), "http://www.quillmart.com/");
        EXPECT_EQ(S(read.pSiteDirectory), "shop");
        EXPECT_EQ(S(read.pMerchantID), "M42");
        EXPECT_EQ(S(out.pID), S(in.pID));
        EXPECT_EQ(S(out.pDescription), S(in.pDescription));
        EXPECT_EQ(S(out.pTaxable), g.taxable ? "1" : "0");
        EXPECT_EQ(S(out.pPrice), g.price);
        EXPECT_EQ(S(out.pShippingAmount), S(in.pShippingAmount));
        EXPECT_EQ(S(out.pShippingMeasure), S(in.pShippingMeasure));
        EXPECT_EQ(S(out.pMaxQtyDigits), S(in.pMaxQtyDigits));
        EXPECT_EQ(S(out.pQty), S(in.pQty));
        EXPECT_EQ(S(out.pQuantityMethod), S(in.pQuantityMethod));
        std::string method = S(in.pAddToOrderMethod);
        // An Edit quantity makes the writer produce a pop-up, so it reads back as AddPopUp
        // whatever method was chosen.
        std::string expected = S(in.pQuantityMethod) == "Edit" ? "AddPopUp"
                               : method == "AddAndCheckout"     ? "ReviewCheckout"
                                                                : method;
        EXPECT_EQ(S(out.pAddToOrderMethod), expected);
        EXPECT_EQ(Value(out.bNoRepeat), Value(in.bNoRepeat));
        EXPECT_EQ(S(out.pReviewCheckoutTarget), S(in.pReviewCheckoutTarget));
        // The pop-up sizes only travel in the script link that AddPopUp produces.
        if (method == "AddPopUp") {
            EXPECT_EQ(Value(out.nPopupWidth), Value(in.nPopupWidth));
            EXPECT_EQ(Value(out.nPopupHeight), Value(in.nPopupHeight));
        }
        for (size_t i = 0; i < 3; ++i) {
            const char* written = in.pAttribute[i];
            const char* back = out.pAttribute[i];
            EXPECT_EQ(S(back), S(written)) << "attribute " << i;
        }
        // The hosted writer emits only keys that its reader recognises, so no special commands are
        // left over.
        EXPECT_EQ(special, "");
    }
}

TEST_F(RoundTrip, HostedForms) {
    Generator gen(7);
    WebSite site = EmptyWebSite();
    site.pProcessingURL = "http://www.quillmart.com/";
    site.pSiteDirectory = "shop";
    site.pMerchantID = "M42";
    for (int n = 0; n < kRecords; ++n) {
        Generated g = Generate(gen);
        const Image& in = g.image;
        std::string code = Write("BuyQuillmart", in, site, "Form");
        ASSERT_FALSE(code.empty()) << n;
        SCOPED_TRACE(code);
        int selection = 0, images = 0;
        WebSite read = EmptyWebSite();
        // No special-commands buffer is passed, and the library's own form mapping decides which
        // input feeds each key.
        Image out = ConvertFormData(code, selection, images, read, {}, kOwnFormMapping);
        EXPECT_EQ(S(out.pID), Collapse(S(in.pID)));
        EXPECT_EQ(S(out.pDescription), Collapse(S(in.pDescription)));
        EXPECT_EQ(S(out.pTaxable), g.taxable ? "1" : "0");
        EXPECT_EQ(S(out.pPrice), g.price);
        EXPECT_EQ(S(out.pShippingAmount), S(in.pShippingAmount));
        EXPECT_EQ(S(out.pShippingMeasure), S(in.pShippingMeasure));
        EXPECT_EQ(S(out.pMaxQtyDigits), S(in.pMaxQtyDigits));
        EXPECT_EQ(S(out.pQty), S(in.pQty));
        EXPECT_EQ(S(out.pQuantityMethod), S(in.pQuantityMethod));
        EXPECT_EQ(S(out.pImageFilename), "buy.gif");
        // The one IMG tag the writer is given is counted once.
        EXPECT_EQ(images, 1);
        EXPECT_EQ(S(read.pProcessingURL), "http://www.quillmart.com/");
        EXPECT_EQ(S(read.pSiteDirectory), "shop");
        EXPECT_EQ(S(read.pMerchantID), "M42");
        std::string method = S(in.pAddToOrderMethod);
        EXPECT_EQ(S(out.pAddToOrderMethod), method == "AddAndCheckout" ? "ReviewCheckout" : method);
        EXPECT_EQ(Value(out.bNoRepeat), Value(in.bNoRepeat));
        EXPECT_EQ(S(out.pReviewCheckoutTarget), Collapse(S(in.pReviewCheckoutTarget)));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(S(out.pAttribute[i]), Collapse(S(in.pAttribute[i]))) << "attribute " << i;
    }
}

TEST_F(RoundTrip, PaymentServiceLinks) {
    struct Service {
        const char* action;
        const char* settings;
        const char* merchant;
        int cart;
    } services[] = {
        {"BuyPayPal", "PayPal|seller@shop.example", "PayPal|seller@shop.example", PAYPAL_CART},
        {"Buy2Checkout", "2Checkout|||90210", "2Checkout|90210", TWOCHECKOUT_CART},
        {"BuyNOCHEX", "NOCHEX|seller@shop.example", "NOCHEX|seller@shop.example", NOCHEX_CART},
    };
    Generator gen(99);
    for (const Service& service : services) {
        WebSite site = EmptyWebSite();
        site.pSiteSettings = service.settings;
        for (int n = 0; n < kRecords; ++n) {
            Generated g = Generate(gen);
            const Image& in = g.image;
            std::string code = Write(service.action, in, site, "Hypertext");
            ASSERT_FALSE(code.empty()) << n;
            SCOPED_TRACE(code);
            WebSite read;
            std::string special;
            Image out = ReadLink(code, read, special);
            EXPECT_EQ(Value(read.nCartType), service.cart);
            EXPECT_EQ(S(read.pMerchantID), service.merchant);
            EXPECT_EQ(S(out.pID), S(in.pID));
            EXPECT_EQ(S(out.pDescription), S(in.pDescription));
            EXPECT_EQ(S(out.pPrice), g.price);
            // The other two services carry only identifier, description, price and account.
            if (service.cart != PAYPAL_CART) continue;
            bool edit = S(in.pQuantityMethod) == "Edit";
            EXPECT_EQ(S(out.pQuantityMethod), edit ? "Edit" : "Fixed");
            // The quantity is compared only for Fixed.
            if (!edit) {
                EXPECT_EQ(S(out.pQty), S(in.pQty));
            }
            EXPECT_EQ(S(out.pShippingAmount), S(in.pShippingAmount));
            // The measure only travels together with a shipping amount.
            if (*in.pShippingAmount) {
                EXPECT_EQ(S(out.pShippingMeasure), S(in.pShippingMeasure));
            }
        }
    }
}

}  // namespace
}  // namespace qm
