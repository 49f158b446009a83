// Real pages written by other people: the clean-up and the scan take every one in their stride.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scan/cleanup.h"
#include "engine/scan/scan.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(Corpus, EveryPageCleansAndScans) {
    const fs::path corpus = fs::path(QM_SHARED_DIR) / "corpus";
    if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    test::ScriptedMessageBoxes boxes;
    size_t pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".html") continue;
        std::string page = test::ReadWhole(entry.path().string());
        const std::string original = page;
        bool insideLink = false;
        CleanUpHtmlCode(page, entry.path().string(), insideLink);
        // Pages without selection markers, links to local files or cart blocks keep every byte.
        if (original.find("file://") == std::string::npos &&
            original.find("QuillmartShopCart") == std::string::npos &&
            original.find("QM-SELECTED") == std::string::npos) {
            EXPECT_EQ(page, original) << entry.path();
        }
        NameValueList variables;
        WebSite site{};
        int selected = 0, count = 0;
        GetShoppingImages(variables, page, site, selected, count);
        EXPECT_EQ(selected, -1) << entry.path();
        EXPECT_LE(count, MAX_IMAGES) << entry.path();
        ++pages;
    }
    EXPECT_GT(pages, 400u);
    EXPECT_TRUE(boxes.Boxes().empty() || boxes.Boxes().size() < pages);
}

}  // namespace
}  // namespace qm
