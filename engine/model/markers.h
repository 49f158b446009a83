// Markers and tag words the engine looks for in pages (all compared without regard to case).
#pragma once

#include <array>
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

// The first one or two bytes after the '<' of the tags each page pass acts on, for TagFinder.
inline constexpr std::array<std::string_view, 8> kCleanupTagStarts = {"Q", "/Q", "FO", "/F", "A ", "/A", "IM", "!-"};
inline constexpr std::array<std::string_view, 7> kScanTagStarts = {"Q", "/Q", "FO", "/F", "IN", "IM", "!!"};

}  // namespace qm::markers
