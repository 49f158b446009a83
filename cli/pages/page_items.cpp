// The one numbering of the tool: a page's records in page order, numbered from 1.
#include "cli/pages/page_items.h"

#include "cli/pages/button_reading.h"
#include "platform/text.h"

namespace qm::cli {

namespace {

// Alias for the not-found value that `find` returns, used by every search in this file.
constexpr size_t npos = std::string_view::npos;
// Both markers are matched without regard to case, and the start marker is also a prefix of
// "<QuillmartShopCart,ReviewOrder". The scan tells those two apart after matching the shared
// prefix.
constexpr std::string_view kBlockStart = "<QuillmartShopCart", kBlockEnd = "</QuillmartShopCart>";

// Returns the index just past the next '>' at or after `from`, or the page size when none is left,
// so a range never runs past the page. For example, "<IMG src=x>" from 0 gives 11.
size_t TagEnd(std::string_view page, size_t from) {
    size_t close = page.find('>', from);
    return close == npos ? page.size() : close + 1;
}

// The picture at `picture` with the link directly around it, when the link holds only it.
PageItem PictureItem(std::string_view page, size_t picture, size_t lastLink) {
    // The bare picture tag is the fallback, and every early return keeps it.
    PageItem item{ItemKind::Picture, picture, TagEnd(page, picture)};
    if (lastLink == npos) return item;
    size_t close = FindNoCase(page, "</A>", lastLink);
    // A "</A>" found before the picture belongs to an earlier, already closed link, so the picture
    // stands alone.
    if (close == npos || close < picture) return item;
    size_t linkEnd = TagEnd(page, lastLink);
    // Only tagless text may lie between the link's opening tag and the picture, and the next line
    // requires the same between the picture and "</A>". For "<A href=x><IMG src=y></A>", linkEnd
    // and the picture are both 10, and the range becomes 0..25.
    if (page.substr(linkEnd, picture - linkEnd).find('<') != npos) return item;
    if (page.substr(item.end, close - item.end).find('<') != npos) return item;
    // The 4 is the length of "</A>".
    std::string_view link = page.substr(lastLink, close + 4 - lastLink);
    bool button = IsLinkButton(link);
    return {button ? ItemKind::LinkButton : ItemKind::Picture, lastLink, close + 4};
}

// Matches '<', then 'a' or 'A', then a blank, tab, CR or LF. So "<A>" and "<AREA" are not link
// starts. The `at + 2` check keeps the index reads inside the page.
bool IsLinkStart(std::string_view page, size_t at) {
    return at + 2 < page.size() && ToLowerAscii(page[at + 1]) == 'a' &&
           (page[at + 2] == ' ' || page[at + 2] == '\r' || page[at + 2] == '\n' || page[at + 2] == '\t');
}

}  // namespace

// Visits each '<' in page order. The inForm and lastLink state carries from tag to tag. Setting
// `at` to a range's end minus one makes the loop's `+ 1` resume right after that range.
PageItems ListPageItems(std::string_view page) {
    PageItems found;
    bool inForm = false;
    // Keeps the most recent link start even after that link has closed. PictureItem decides
    // whether it still surrounds the picture.
    size_t lastLink = npos;
    for (size_t at = page.find('<'); at != npos; at = page.find('<', at + 1)) {
        // Cart blocks are tested first, and their contents are skipped, so tags inside them never
        // count as links or pictures.
        if (StartsWithNoCase(page, at, kBlockStart)) {
            size_t close = FindNoCase(page, kBlockEnd, at);
            // An unclosed block covers only its opening tag.
            size_t end = close == npos ? TagEnd(page, at) : close + kBlockEnd.size();
            bool checkout = StartsWithNoCase(page, at, "<QuillmartShopCart,ReviewOrder");
            // The check comes before the push, so exactly 500 records leave `cut` false and only a
            // 501st sets it.
            if (found.items.size() == kRecordLimit) { found.cut = true; break; }
            found.items.push_back({checkout ? ItemKind::CheckoutBlock : ItemKind::BuyBlock, at, end});
            at = end - 1;
        } else if (StartsWithNoCase(page, at, "<FORM")) {
            inForm = true;
        } else if (StartsWithNoCase(page, at, "</FORM")) {
            inForm = false;
        } else if (IsLinkStart(page, at)) {
            lastLink = at;
        } else if (StartsWithNoCase(page, at, "<IMG") && !inForm) {
            if (found.items.size() == kRecordLimit) { found.cut = true; break; }
            found.items.push_back(PictureItem(page, at, lastLink));
            at = found.items.back().end - 1;
        }
    }
    return found;
}

const char* ItemKindName(ItemKind kind) {
    switch (kind) {
        case ItemKind::Picture: return "picture";
        case ItemKind::LinkButton: return "buy button (link)";
        case ItemKind::BuyBlock: return "buy button";
        case ItemKind::CheckoutBlock: return "checkout button";
    }
    // Returned only for a value outside the four enumerators.
    return "picture";
}

}  // namespace qm::cli
