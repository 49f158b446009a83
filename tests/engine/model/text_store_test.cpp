#include "engine/model/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Copies of every length, short and long mixed, across several blocks: each keeps its text
// until the store is cleared, and the store serves again after that.
TEST(TextStore, CopiesStayIntactAcrossBlocksUntilCleared) {
    TextStore store;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> texts;
        std::vector<const char*> copies;
        for (size_t i = 0; i < 3000; ++i) {
            texts.push_back(std::string(i % 7 == 0 ? 5000 + i : i % 100, static_cast<char>('a' + i % 26)));
            copies.push_back(store.Keep(texts.back()));
        }
        copies.push_back(store.Keep(""));
        for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(std::string(copies[i]), texts[i]) << i;
        EXPECT_STREQ(copies.back(), "");
        store.Clear();
    }
}

}  // namespace
}  // namespace qm
