// The one numbering of the tool: the records of a page as the engine's scan lists them
// (plain pictures and cart blocks, in page order), numbered from 1, each with the range of
// page text a command selects for it and what it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::cli {

enum class ItemKind { Picture, LinkButton, BuyBlock, CheckoutBlock };

struct PageItem {
    ItemKind kind;
    size_t start, end;  // the picture with the link around it, or the cart block to its end tag
};

struct PageItems {
    std::vector<PageItem> items;
    bool cut = false;  // the page has more than the scan's 500 records; only the first are here
};

constexpr size_t kRecordLimit = 500;

PageItems ListPageItems(std::string_view page);

// "picture", "buy button (link)", "buy button", "checkout button".
const char* ItemKindName(ItemKind kind);
inline bool IsButton(ItemKind kind) { return kind != ItemKind::Picture; }

}  // namespace qm::cli
