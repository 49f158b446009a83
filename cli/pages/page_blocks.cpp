// The candidate buttons of a page: every link and every form, in page order.
#include "cli/pages/page_blocks.h"

#include <algorithm>

#include "engine/model/markers.h"
#include "platform/text.h"

namespace qm::cli {

namespace {

// A link block ends at most this many bytes after its "<".
constexpr size_t kLinkLimit = 2000;

}  // namespace

std::vector<PageBlock> PageBlocks(std::string_view page) {
    std::vector<PageBlock> blocks;
    size_t pos = 0;
    while ((pos = page.find('<', pos)) != std::string_view::npos) {
        // The whole comment is skipped, so links and forms inside it are never taken.
        if (StartsWithNoCase(page, pos, markers::kCommentStart)) {  // commented-out code is no button
            pos = markers::CommentEnd(page, pos);
            continue;
        }
        if (StartsWithNoCase(page, pos, "<FORM")) {
            size_t end = FindNoCase(page, "</FORM>", pos);
            // 7 is the length of "</FORM>"; an unclosed form runs to the page end.
            end = end == std::string_view::npos ? page.size() : end + 7;
            blocks.push_back({pos, page.substr(pos, end - pos), true});
            pos = end;
            continue;
        }
        // Only "<A" followed by a space, CR or LF starts a link.
        if (pos + 2 < page.size() && ToLowerAscii(page[pos + 1]) == 'a' &&
            (page[pos + 2] == ' ' || page[pos + 2] == '\r' || page[pos + 2] == '\n')) {
            size_t window = std::min(page.size(), pos + kLinkLimit);
            // The close is looked for within the window only; without one the link is cut at the
            // window's end.
            size_t end = FindNoCase(page.substr(0, window), "</A>", pos);
            end = end == std::string_view::npos ? window : end + 4;
            blocks.push_back({pos, page.substr(pos, end - pos), false});
            pos = end;
            continue;
        }
        ++pos;
    }
    return blocks;
}

}  // namespace qm::cli
