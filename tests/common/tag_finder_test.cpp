#include "common/tag_finder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

constexpr std::array<std::string_view, 5> kWords = {"Q", "/Q", "IM", "A ", "!-"};

using Method = TagFinder::Method;
constexpr Method kMethods[] = {Method::kAvx512, Method::kAvx2, Method::kBytes};

std::vector<size_t> FindAll(std::string_view text, Method method) {
    TagFinder finder(text, kWords, method);
    std::vector<size_t> found;
    for (size_t at = finder.Next(0); at < text.size(); at = finder.Next(at + 1)) found.push_back(at);
    return found;
}

// What the finder must report: every '<' followed by a word, each byte compared with the case
// bit set.
std::vector<size_t> Expected(std::string_view text) {
    std::vector<size_t> found;
    auto fold = [](char c) { return static_cast<char>(c | 0x20); };
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '<') continue;
        for (std::string_view word : kWords) {
            bool same = at + word.size() < text.size();
            for (size_t i = 0; same && i < word.size(); ++i) same = fold(text[at + 1 + i]) == fold(word[i]);
            if (same) { found.push_back(at); break; }
        }
    }
    return found;
}

TEST(TagFinder, FindsOnlyTheWantedTagsInEitherCase) {
    const std::string text = "<TD><q><Img src=x><IN><a href><A\thref></q><!-- x --><!X><";
    const std::vector<size_t> wanted = {4, 7, 22, 38, 42};  // <q <Img <a␠ </q <!--
    for (Method method : kMethods) EXPECT_EQ(FindAll(text, method), wanted);
}

// Tags at every place around the 64-byte blocks and the end of the text, where the bytes
// after a '<' are missing or in the next block, and far behind stretches without any '<'.
TEST(TagFinder, AgreesWithAPlainComparisonAtBlockEdgesAndTheEnd) {
    for (size_t size : {0, 1, 2, 63, 64, 65, 66, 67, 127, 128, 130, 200, 300, 700}) {
        for (size_t at = 0; at + 1 <= size; ++at) {
            for (std::string_view tag : {"<q", "<im", "</Q", "<a ", "<", "<i"}) {
                std::string text(size, 'x');
                text.replace(at, std::min(tag.size(), size - at), tag.substr(0, size - at));
                SCOPED_TRACE(testing::Message() << "size " << size << " at " << at << " " << tag);
                for (Method method : kMethods) EXPECT_EQ(FindAll(text, method), Expected(text));
            }
        }
    }
}

TEST(TagFinder, AgreesWithAPlainComparisonOnRandomMarkup) {
    std::mt19937 random(7);
    const std::string alphabet = "<</!-qQiImMaA xX>\t\r\n\x80\xff";
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 500, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        for (Method method : kMethods) EXPECT_EQ(FindAll(text, method), Expected(text)) << text;
    }
}

TEST(TagFinder, JumpsBackwardsAndForwardsWithinAndAcrossBlocks) {
    std::string text(300, ' ');
    text.replace(10, 2, "<q");
    text.replace(150, 3, "<im");
    TagFinder finder(text, kWords);
    EXPECT_EQ(finder.Next(0), 10u);
    EXPECT_EQ(finder.Next(11), 150u);
    EXPECT_EQ(finder.Next(5), 10u);  // back into an earlier block
    EXPECT_EQ(finder.Next(151), text.size());
    EXPECT_EQ(finder.Next(text.size() + 5), text.size());
}

}  // namespace
}  // namespace qm
