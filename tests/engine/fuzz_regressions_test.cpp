// Inputs the page fuzzer (fuzz/scan_fuzzer.cpp) found faults with, replayed as ordinary cases.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "engine/scan/cleanup.h"
#include "engine/scan/scan.h"
#include "pattern/name_value_list.h"
#include "support/message_boxes.h"

namespace qm {
namespace {

struct ScanResult {
    const Image* images;
    int nImages;
    int nSelected;
};

ScanResult Scan(std::string_view page) {
    NameValueList variables;
    WebSite site{};
    ScanResult result{};
    result.images = GetShoppingImages(variables, page, site, result.nSelected, result.nImages);
    return result;
}

// Each case: the page the fuzzer found (minimised) and what the scan must give. The sanitizer
// run reports the fault itself; the expectations pin the result the fixed code gives.
struct FuzzCase {
    const char* label;
    std::string_view page;
    int nImages;
    int attributes;  // attribute texts of the first record (when there is one)
};

void PrintTo(const FuzzCase& c, std::ostream* os) { *os << c.label; }

class FuzzRegressions : public testing::TestWithParam<FuzzCase> {
protected:
    void SetUp() override { ResetScans(); }
    test::ScriptedMessageBoxes boxes_;
};

TEST_P(FuzzRegressions, ScanAndCleanUpGiveDefinedResults) {
    const FuzzCase& c = GetParam();
    ScanResult scanned = Scan(c.page);
    ASSERT_EQ(scanned.nImages, c.nImages);
    if (c.nImages > 0) {
        const Image& record = scanned.images[0];
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(std::string(record.pAttribute[i]),
                      i < c.attributes ? "Size|DESC:" + std::to_string(i) : std::string())
                << "attribute " << i;
    }
    std::string page(c.page);
    bool imageInsideLink = true;
    CleanUpHtmlCode(page, {}, imageInsideLink);
    EXPECT_EQ(page, c.page);  // nothing here for the clean-up to change
    EXPECT_FALSE(imageInsideLink);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

std::string AttributeInputs(int count) {
    std::string inputs;
    for (int i = 0; i < count; ++i)
        inputs += "<INPUT TYPE=HIDDEN NAME=\"itemAttributeList" + std::to_string(i) +
                  "\" VALUE=\"Size|DESC:" + std::to_string(i) + "\">";
    return inputs;
}

const std::string kThreeAttributes =
    "<QuillmartShopCart,ID1,Ring><FORM ACTION=\"http://shop.example/cgi-bin/c\">" +
    AttributeInputs(3) + "</FORM></QuillmartShopCart>";
const std::string kTwelveAttributes =
    "<QuillmartShopCart,ID1,Ring><FORM ACTION=\"http://shop.example/cgi-bin/c\">" +
    AttributeInputs(12) + "</FORM></QuillmartShopCart>";

// Fuzz finds 1 and 2, both reported by the undefined-behaviour sanitizer: every scan cleared the
// packed record through misaligned field pointers (InitImage), and an attribute input in a cart
// block bound a misaligned reference to the record's attribute list.
INSTANTIATE_TEST_SUITE_P(
    AttributeListOfPackedRecord, FuzzRegressions,
    testing::Values(
        FuzzCase{"found_unclosed_block", "<QuillmartShopCart><INPUTNAME=itemAttributeList", 0, 0},
        FuzzCase{"three_attributes", kThreeAttributes, 1, 3},
        FuzzCase{"ten_kept_of_twelve", kTwelveAttributes, 1, 10}),
    [](const testing::TestParamInfo<FuzzCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qm
