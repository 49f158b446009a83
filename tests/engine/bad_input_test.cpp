// Bad input for the add operations: every argument absent, empty, 100 000 characters long or
// full of bars, quotes and line breaks; ten attributes; long special commands. Nothing may
// crash or write past a buffer (the sanitizer build runs these), and the output keeps its rules.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/button_fixture.h"
#include "engine/write/form_button.h"
#include "engine/write/hypertext_button.h"
#include "engine/write/page_rewrite.h"
#include "library/button_operations.h"

namespace qm::test {
namespace {

using BadInput = ButtonTest;

const std::string kLong(100000, 'a');
const std::string kNasty = "a|b\"c'd\r\ne&f=g#h|DESC:|RADIO|<x>";

// Builds a baseline argument array: slot 0 is the action and slot 37 the output kind ("Form" or
// "Hypertext"). The `{}` leaves every slot not set here as nullptr, so each call in the loops
// below starts from the same values.
std::array<const char*, kAddModifyArguments> GoodArguments(const char* action, const char* output) {
    std::array<const char*, kAddModifyArguments> a{};
    a[0] = action; a[1] = "<P><IMG SRC=\"ball.gif\"></P>"; a[2] = "shop.html"; a[3] = "http://q/"; a[4] = "d";
    a[5] = "PayPal|s@x.com"; a[6] = "ID"; a[7] = "Desc"; a[8] = "True"; a[9] = "1.00";
    // Slot 5 holds a PayPal account text. The first test swaps it for a 2Checkout or NOCHEX text
    // when the action calls for one.
    a[10] = "Size"; a[11] = "DESC:x|DROPDOWN|||S|M"; a[30] = "StayPut"; a[33] = "1"; a[37] = output;
    return a;
}

// Whether the link's HREF value holds no raw double quote before its end.
bool HrefIsWhole(const std::string& out) {
    // Only the first link in the output is examined. Form output has none and so counts as whole.
    size_t href = out.find("<A HREF=\"");
    if (href == std::string::npos) return true;
    size_t close = out.find('"', href + 9);
    // If close is npos, searching from npos also gives npos, so the check below fails rather than
    // reading past the text.
    size_t tagEnd = out.find('>', close);
    // A raw quote from item text would end the value early and push "&Generator=" past close. A
    // missing "&Generator=" gives npos, which is never below close.
    return close != std::string::npos && tagEnd != std::string::npos &&
           out.find("&Generator=", href) < close;
}

// Runs 5 actions × 2 outputs × kAddModifyArguments slots × 4 kinds. Each call replaces exactly one
// slot of the baseline.
TEST_F(BadInput, EveryArgumentOfTheSelectionOperation) {
    // Kind 0 is absent (null), 1 is empty, 2 is 100 000 characters and 3 is the mixed special
    // text. Slot 1 is filled in below, once the empty string exists.
    const std::string* values[] = {nullptr, nullptr, &kLong, &kNasty};
    const std::string empty;
    values[1] = &empty;
    for (const char* action : {"BuyQuillmart", "BuyPayPal", "Buy2Checkout", "BuyNOCHEX", "Checkout"}) {
        for (const char* output : {"Form", "Hypertext"}) {
            for (int i = 0; i < kAddModifyArguments; ++i) {
                for (int kind = 0; kind < 4; ++kind) {
                    auto a = GoodArguments(action, output);
                    // The account slot is changed to match the checkout kind of the action, so
                    // only the slot under test differs from a workable call.
                    if (std::string_view(action) == "Buy2Checkout") a[5] = "2Checkout|||5";
                    if (std::string_view(action) == "BuyNOCHEX") a[5] = "NOCHEX|n@x.com";
                    a[i] = values[kind] ? values[kind]->c_str() : nullptr;
                    std::string out = AddModifyFromArguments(a.data());
                    // With slot 2 absent, the operation is expected to give an empty string, and
                    // nothing further is checked for that call.
                    if (i == 2 && kind == 0) { EXPECT_EQ(out, ""); continue; }
                    if (i != 1) {  // an empty selection may come back empty after a refusal
                        EXPECT_FALSE(out.empty()) << action << " " << output << " argument " << i << " kind " << kind;
                    }
                    // Item texts never break the link's address.
                    if ((i == 6 || i == 7) && std::string_view(output) == "Hypertext") {
                        // Only the first 300 characters are printed, which keeps a failure message
                        // readable when the input was 100 000 characters long.
                        EXPECT_TRUE(HrefIsWhole(out)) << action << " argument " << i << ": " << out.substr(0, 300);
                    }
                }
            }
        }
    }
}

// Puts the special text in the description and the long text in the ID, then checks that both
// reach the form's hidden VALUE attributes intact.
TEST_F(BadInput, FormValuesKeepTheirQuotesInside) {
    auto a = GoodArguments("BuyQuillmart", "Form");
    a[7] = kNasty.c_str();
    a[6] = kLong.c_str();
    std::string out = AddModifyFromArguments(a.data());
    // The expected text shows the form escaping: `"` becomes &quot;, `&` becomes &amp; and `<`
    // becomes &lt;. The apostrophe, CR LF, `>`, `#` and the bars pass unchanged.
    EXPECT_NE(out.find("VALUE=\"a|b&quot;c'd\r\ne&amp;f=g#h|DESC:|RADIO|&lt;x>\">"), std::string::npos);
    EXPECT_NE(out.find("VALUE=\"" + kLong + "\">"), std::string::npos);
}

// Odd slots get a one-option RADIO attribute and even slots a TEXTAREA attribute. For example, i =
// 1 gives "T1|DESC:d|RADIO|||a" and i = 0 gives "T0|DESC:d|TEXTAREA|1|30|".
TEST_F(BadInput, TenAttributesAndLongSpecialCommands) {
    const char* attributes[10];
    // The image stores only c_str pointers, so texts must outlive both writer calls below.
    std::string texts[10];
    Image image = Item();
    for (int i = 0; i < 10; ++i) {
        texts[i] = "T" + std::to_string(i) + "|DESC:d|" + (i % 2 ? "RADIO|||a" : "TEXTAREA|1|30|");
        attributes[i] = texts[i].c_str();
        image.pAttribute[i] = attributes[i];
    }
    std::string special;
    // Appends "&nK=v\"'# K" until the text reaches 5000 bytes. The first piece is `&n0=v"'# 0`,
    // which both writers must carry without breaking their quoting.
    for (int i = 0; special.size() < 5000; ++i) special += "&n" + std::to_string(i) + "=v\"'# " + std::to_string(i);
    image.pSpecialCommands = special.c_str();
    // The same image goes to the form writer and the hypertext writer, so their outputs can be
    // compared attribute by attribute.
    std::string form = OutputFormButtonCode("BuyQuillmart", image, "", "p.html", Site(), true, false, nullptr);
    std::string link = OutputHypertextButtonCode("BuyQuillmart", image, "", "p.html", Site(), true, false, nullptr, false);
    // The attribute names in the output are numbered from 1 to 10, not from 0.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_NE(form.find("NAME=\"itemAttributeList" + std::to_string(i) + "\""), std::string::npos) << i;
        EXPECT_NE(link.find("&itemAttributeList" + std::to_string(i) + "="), std::string::npos) << i;
    }
    EXPECT_EQ(boxes.Boxes().size(), 10u);  // five single-option radios, in the form and in the link
    // In the form, the first special command becomes its own NAME/VALUE pair. Only its double
    // quote is escaped; the apostrophe and `#` stay raw.
    EXPECT_NE(form.find("NAME=\"n0\"                  VALUE=\"v&quot;'# 0\">"), std::string::npos);
    // In the link, the same value reads v0x22%270x23%200: the double quote and `#` appear as 0x22
    // and 0x23, and the apostrophe and space are percent-encoded. This keeps HrefIsWhole true.
    EXPECT_NE(link.find("&n0=v0x22%270x23%200"), std::string::npos);
    EXPECT_TRUE(HrefIsWhole(link));
}

TEST_F(BadInput, PageOperationsOnOddPages) {
    // The pages cover unbalanced or doubled markers, an unclosed IMG tag, a 100 000-character
    // source and stray bars, quotes and line breaks. The last page starts with three NUL bytes, so
    // through c_str it reaches AddShopping as an empty text.
    const std::string pages[] = {
        "<QM-SELECTED>",
        "</QM-SELECTED><QM-SELECTED><IMG",
        "<QM-SELECTED><IMG SRC=\"" + kLong + "\"></QM-SELECTED>",
        "<QuillmartShopCart,<QM-SELECTED><IMG SRC=a></QM-SELECTED>",
        "<QM-SELECTED><IMG SRC=a></QM-SELECTED><QuillmartInput><QuillmartShopCartMOD",
        "<TD><QM-SELECTED><IMG SRC=\"a|b\"c'\r\n\"></QM-SELECTED></TD><TD>" + kLong,
        std::string(3, '\0') + "<QM-SELECTED><IMG SRC=a></QM-SELECTED>",
    };
    for (const std::string& page : pages) {
        for (const char* action : {"AddToOrder", "Checkout", "RemoveShopping"}) {
            std::optional<std::string> out = AddShopping(action, page.c_str(), "p.html", Site(), Item());
            // Only the presence of a result is checked for these pages; its content is not.
            EXPECT_TRUE(out.has_value());
        }
    }
    std::array<const char*, kAddShoppingArguments> a{};
    for (int i = 0; i < kAddShoppingArguments; ++i) {
        for (const std::string* value : {&kLong, &kNasty}) {
            // fill resets every slot to "x" on each pass, so only slot i and the fixed slots 0 and
            // 1 differ from it.
            a.fill("x");
            a[0] = "AddToOrder";
            a[1] = "<QM-SELECTED><IMG SRC=a></QM-SELECTED>";
            a[i] = value->c_str();
            // The result is ignored. These calls only have to finish without a crash or a
            // sanitizer report, first with the value and then with the same slot absent.
            AddShoppingFromArguments(a.data());
            a[i] = nullptr;
            AddShoppingFromArguments(a.data());
        }
    }
}

}  // namespace
}  // namespace qm::test
