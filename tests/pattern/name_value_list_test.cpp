// Name and value lists, the string pool and the current-list wrappers.
#include <gtest/gtest.h>

#include <string>

#include "pattern/name_value_list.h"

namespace qm {
namespace {

class NameValueListTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPatterns(); }
    void TearDown() override { ResetPatterns(); }
    NameValueList list;
};

TEST_F(NameValueListTest, SetFindAndClear) {
    Set(list, "DefaultTaxable", "1");
    Set(list, "ProductFilename", "index.html");
    EXPECT_STREQ(Find(list, "DefaultTaxable"), "1");
    EXPECT_EQ(Find(list, "defaulttaxable"), nullptr);  // names compare exactly
    EXPECT_STREQ(FindOrEmpty(list, "Missing"), "");

    Set(list, "DefaultTaxable", "0");  // replaced, not added
    EXPECT_EQ(list.pairs.size(), 2u);
    EXPECT_STREQ(Find(list, "DefaultTaxable"), "0");

    Set(list, "DefaultTaxable", nullptr);  // cleared: the pair stays without a value
    EXPECT_EQ(list.pairs.size(), 2u);
    EXPECT_EQ(Find(list, "DefaultTaxable"), nullptr);

    Set(list, "New", nullptr);  // a new name without a value adds nothing
    EXPECT_EQ(list.pairs.size(), 2u);
}

TEST_F(NameValueListTest, ValuesAreCopies) {
    std::string value = "first";
    Set(list, "A", value.c_str());
    value = "changed";
    EXPECT_STREQ(Find(list, "A"), "first");
}

TEST_F(NameValueListTest, NextValueOfTheSameName) {
    list.pairs = {{"A", "1"}, {"B", "2"}, {"A", "3"}};
    EXPECT_STREQ(Find(list, "A"), "1");
    EXPECT_STREQ(GetNextDataBasic(list), "3");
    EXPECT_EQ(GetNextDataBasic(list), nullptr);
    EXPECT_EQ(Patterns().searchPosition, -1);
    EXPECT_EQ(GetNextDataBasic(list), nullptr);  // -1 answers at once
    EXPECT_EQ(Find(list, "C"), nullptr);
    EXPECT_EQ(GetNextDataBasic(list), nullptr);
}

TEST_F(NameValueListTest, PoolStartsANewBlockWhenTheUsedCountWouldReach16385) {
    StringPool& pool = Patterns().pool;
    Set(list, "first", "x");  // 5 + 2 + 1 + 1 = 9 bytes
    ASSERT_EQ(pool.BlockCount(), 1u);
    ASSERT_EQ(pool.Used(), 9u);
    // Needs 16375 more: the used count would be 16384, so the set stays in the block.
    std::string fits(16375 - 1 - 1 - 2, 'v');
    Set(list, "n", fits.c_str());
    EXPECT_EQ(pool.BlockCount(), 1u);
    EXPECT_EQ(pool.Used(), 16384u);
    Set(list, "m", "");  // needs 4 and would reach 16388: a new block
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.Used(), 4u);

    ResetPatterns();
    NameValueList other;
    Set(other, "first", "x");
    std::string reaches(16376 - 1 - 1 - 2, 'v');  // would make exactly 16385
    Set(other, "n", reaches.c_str());
    EXPECT_EQ(Patterns().pool.BlockCount(), 2u);
    EXPECT_STREQ(Find(other, "n"), reaches.c_str());
    EXPECT_STREQ(Find(other, "first"), "x");
}

TEST_F(NameValueListTest, ValueLargerThanABlockIsKeptWhole) {
    std::string huge(40000, 'h');
    Set(list, "Huge", huge.c_str());
    Set(list, "After", "a");
    EXPECT_EQ(Find(list, "Huge"), huge);
    EXPECT_STREQ(Find(list, "After"), "a");
}

TEST_F(NameValueListTest, CurrentListWrappersAndEnumerator) {
    EXPECT_EQ(GetCurrent("X"), nullptr);  // no current list
    SetCurrent("X", "1");
    EXPECT_TRUE(list.pairs.empty());

    SetCurrentList(&list);
    SetCurrent("SiteDirectory", "shop");
    SetCurrent("Empty", "");
    SetCurrent("DOCS_PATH", "docs");
    SetCurrent("Cleared", "c");
    SetCurrent("Cleared", nullptr);
    EXPECT_STREQ(GetCurrent("SiteDirectory"), "shop");
    EXPECT_EQ(DocsPath(), "docs");
    EXPECT_EQ(RelativeDocsFolder(), "../docs/");

    std::vector<std::string> names;
    for (const char* name = EnumerateCurrent(true); name; name = EnumerateCurrent(false))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"SiteDirectory", "DOCS_PATH"}));
    EXPECT_STREQ(EnumerateCurrent(true), "SiteDirectory");  // restarts from the first pair
    SetCurrentList(nullptr);
}

}  // namespace
}  // namespace qm
