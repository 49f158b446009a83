// Rebuilding a browser-held page from its file when the selection's start marker got lost.
#include "engine/scan/ie_rebuild.h"

#include "common/file_io.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "engine/model/markers.h"
#include "engine/scan/tag_attributes.h"

namespace qm {

namespace {

constexpr std::string_view kImageInput = "type=image";
constexpr size_t npos = std::string_view::npos;

// Last position before `end` where `word` begins, ignoring case; npos when none.
size_t FindLastNoCase(std::string_view text, std::string_view word, size_t end) {
    if (end > text.size()) end = text.size();
    if (end < word.size()) return npos;
    for (size_t pos = end - word.size() + 1; pos-- > 0;)
        if (StartsWithNoCase(text, pos, word)) return pos;
    return npos;
}

size_t CountNoCase(std::string_view text, std::string_view word, size_t end) {
    size_t count = 0;
    std::string_view head = text.substr(0, end);
    for (size_t pos = FindNoCase(head, word); pos != npos; pos = FindNoCase(head, word, pos + 1))
        ++count;
    return count;
}

// Position of the n-th (1-based) occurrence of `word`, or npos.
size_t FindNthNoCase(std::string_view text, std::string_view word, size_t n) {
    size_t pos = npos;
    for (size_t from = 0; n > 0; --n, from = pos + 1) {
        pos = FindNoCase(text, word, from);
        if (pos == npos) return npos;
    }
    return pos;
}

// The text between the body tag's ">" and "</BODY>"; the whole text when there is no body tag.
std::string_view PageBody(std::string_view file) {
    size_t body = FindNoCase(file, markers::kBody);
    if (body != npos) {
        size_t close = TagEnd(file, body);  // a quoted ">" does not end the tag
        file = file.substr(close);
    }
    size_t end = FindNoCase(file, markers::kBodyEnd);
    return end == npos ? file : file.substr(0, end);
}

std::string Wrap(std::string_view body, size_t from, size_t to) {
    std::string rebuilt;
    rebuilt.reserve(body.size() + markers::kSelectionStart.size() + markers::kSelectionEnd.size());
    rebuilt.append(body.substr(0, from));
    rebuilt.append(markers::kSelectionStart);
    rebuilt.append(body.substr(from, to - from));
    rebuilt.append(markers::kSelectionEnd);
    rebuilt.append(body.substr(to));
    return rebuilt;
}

}  // namespace

std::optional<std::string> RebuildSelection(std::string_view page, size_t endMarker,
                                            std::string_view fileText) {
    std::string_view body = PageBody(fileText);
    size_t lastInput = FindLastNoCase(page, kImageInput, endMarker);
    size_t lastImg = FindLastNoCase(page, markers::kImg, endMarker);
    if (lastInput != npos && (lastImg == npos || lastInput > lastImg)) {
        // An image input: select the whole cart block that holds the same-numbered one.
        size_t input = FindNthNoCase(body, kImageInput, CountNoCase(page, kImageInput, endMarker));
        if (input == npos) return std::nullopt;
        size_t block = FindLastNoCase(body, markers::kCartBlockStart, input);
        size_t blockEnd = FindNoCase(body, markers::kCartBlockEnd, input);
        if (block == npos || blockEnd == npos) return std::nullopt;
        return Wrap(body, block, blockEnd + markers::kCartBlockEnd.size());
    }
    size_t count = CountNoCase(page, markers::kImg, endMarker);
    if (count == 0) return std::nullopt;
    size_t img = FindNthNoCase(body, markers::kImg, count);
    if (img == npos) return std::nullopt;
    return Wrap(body, img, TagEnd(body, img));
}

std::optional<std::string> RebuildSelectionFromFile(std::string_view page, size_t endMarker,
                                                    std::string_view pageFile) {
    std::optional<std::string> file = ReadWholeFile(std::string(pageFile));
    if (!file) {
        WriteTraceF("engine-cleanup RebuildSelection, cannot open %.*s.",
                    static_cast<int>(pageFile.size()), pageFile.data());
        return std::nullopt;
    }
    return RebuildSelection(page, endMarker, *file);
}

}  // namespace qm
