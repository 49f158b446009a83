// Markers and tag words the engine looks for in pages (all compared without regard to case).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace qm::markers {

inline constexpr std::string_view kSelectionStart = "<QM-SELECTED>";
inline constexpr std::string_view kSelectionEnd = "</QM-SELECTED>";
inline constexpr std::string_view kCartBlockStart = "<QuillmartShopCart";
inline constexpr std::string_view kCartBlockEnd = "</QuillmartShopCart>";
inline constexpr std::string_view kCartInputStart = "<QuillmartInput>";
inline constexpr std::string_view kCartInputEnd = "</QuillmartInput>";
inline constexpr std::string_view kSpecialSet = "<!!SpecialSet:";
inline constexpr std::string_view kReviewOrderHeader = ",ReviewOrder";

inline constexpr std::string_view kForm = "<FORM";
inline constexpr std::string_view kFormEnd = "</FORM>";
inline constexpr std::string_view kLink = "<A HREF";
inline constexpr std::string_view kLinkEnd = "</A>";
inline constexpr std::string_view kImg = "<IMG";
inline constexpr std::string_view kInput = "<INPUT";
inline constexpr std::string_view kCommentStart = "<!--";
inline constexpr std::string_view kCommentEnd = "-->";
inline constexpr std::string_view kBody = "<BODY";
inline constexpr std::string_view kBodyEnd = "</BODY>";

// The end of the HTML comment that starts at `pos` (after its "-->", or the text's end when it
// is not closed).
inline size_t CommentEnd(std::string_view text, size_t pos) {
    size_t end = text.find(kCommentEnd, pos + kCommentStart.size());
    return end == std::string_view::npos ? text.size() : end + kCommentEnd.size();
}

// Whether `pos` lies inside an HTML comment that starts at or after `from`.
inline bool InsideComment(std::string_view text, size_t from, size_t pos) {
    for (size_t at = text.find(kCommentStart, from); at != std::string_view::npos && at < pos;
         at = text.find(kCommentStart, at + 1)) {
        size_t end = CommentEnd(text, at);
        if (pos < end) return true;
        at = end - 1;
    }
    return false;
}

// The first one or two bytes after the '<' of the tags each page pass acts on, for TagFinder.
inline constexpr std::array<std::string_view, 8> kCleanupTagStarts = {"Q", "/Q", "FO", "/F", "A ", "/A", "IM", "!-"};
inline constexpr std::array<std::string_view, 7> kScanTagStarts = {"Q", "/Q", "FO", "/F", "IN", "IM", "!!"};

}  // namespace qm::markers
