// The SWF button reader and the rewrite of its link, on movies made from the published format.
#include <gtest/gtest.h>

#include "session/swf_fixture.h"
#include "session/swf_movie.h"

namespace qm::session {
namespace {

using test::SwfLengthsConsistent;
using test::SwfMovie;

// Runs once with each header form the fixture can make, and first checks that the fixture movie's
// own lengths agree, so a failure here points at the reader and not at the movie.
TEST(SwfMovie, FindsTheGetUrlBehindPushWithShortAndLongHeaders) {
    for (bool longHeader : {false, true}) {
        std::string movie = SwfMovie("http://old/", "_self", longHeader);
        ASSERT_TRUE(SwfLengthsConsistent(movie));
        SwfProblem problem;
        auto button = FindSwfButton(movie, &problem);
        ASSERT_TRUE(button.has_value()) << longHeader;
        EXPECT_TRUE(button->hasGetUrl);
        EXPECT_EQ(button->url, "http://old/");
        EXPECT_EQ(button->target, "_self");
        // getUrlStart must index the action's own code byte in the movie string, which is 0x83 for
        // GetURL in the published format.
        EXPECT_EQ(static_cast<uint8_t>(movie[button->getUrlStart]), 0x83);
    }
}

TEST(SwfMovie, RewrittenMovieReadsBackWithEveryLengthConsistent) {
    const std::string links[] = {"s", std::string(40, 'a'), std::string(300, 'b')};
    for (bool longHeader : {false, true})
        for (const std::string& link : links) {
            std::string movie = SwfMovie("http://old/", "_self", longHeader);
            SwfProblem problem;
            auto button = FindSwfButton(movie, &problem);
            ASSERT_TRUE(button.has_value());
            // The rewrite starts from the button found in this same movie. Every enclosing length
            // must then still agree, which is checked both by SwfLengthsConsistent and by reading
            // the button back.
            std::string rewritten = RewriteSwfLink(movie, *button, "http://new/" + link, "_blank");
            EXPECT_TRUE(SwfLengthsConsistent(rewritten)) << link.size();
            auto again = FindSwfButton(rewritten, &problem);
            ASSERT_TRUE(again.has_value());
            EXPECT_EQ(again->url, "http://new/" + link);
            EXPECT_EQ(again->target, "_blank");
        }
}

TEST(SwfMovie, TruncatedAndLyingMoviesAreRefused) {
    std::string movie = SwfMovie("http://old/", "_self", true);
    SwfProblem problem;
    // Giving the movie the compressed signature "CWS" must be refused with NotFws.
    EXPECT_FALSE(FindSwfButton("CWS" + movie.substr(3), &problem).has_value());
    EXPECT_EQ(problem, SwfProblem::NotFws);
    // Every prefix of the movie, from empty up to one byte short, must be refused. Only the
    // refusal is checked here, not which problem is reported.
    for (size_t size = 0; size < movie.size(); ++size) {
        auto button = FindSwfButton(movie.substr(0, size), &problem);
        EXPECT_FALSE(button.has_value()) << "cut at " << size;
    }
    std::string lyingTag = movie;
    size_t tag = lyingTag.find(std::string("\xBF\x08", 2));  // DefineButton2 with a long header
    ASSERT_NE(tag, std::string::npos);
    // In a long tag header the four bytes after the code are the 32-bit tag length. Setting it to
    // 100000 claims more bytes than the movie holds, which must be reported as Damaged.
    lyingTag.replace(tag + 2, 4, test::Le32(100000));
    EXPECT_FALSE(FindSwfButton(lyingTag, &problem).has_value());
    EXPECT_EQ(problem, SwfProblem::Damaged);
    std::string lyingAction = movie;
    size_t getUrl = lyingAction.find('\x83');
    // The two bytes after the action code are its 16-bit length, here made to overrun the button's
    // actions. This relies on the first 0x83 byte in the fixture movie being the GetURL code.
    lyingAction.replace(getUrl + 1, 2, test::Le16(5000));
    EXPECT_FALSE(FindSwfButton(lyingAction, &problem).has_value());
    EXPECT_EQ(problem, SwfProblem::Damaged);
}

}  // namespace
}  // namespace qm::session
