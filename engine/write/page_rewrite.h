// The page operations: a whole page rewritten with every cart button in the page-level block
// format, after one button was added, changed to checkout or removed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace qm {

// Where the page scan makes a record: a cart block or a plain picture, by input position.
// Mirrors the scan's rules so that the rewrite meets the records in the scan's order.
struct RecordPlace {
    size_t pos;
    bool block;
};
std::vector<RecordPlace> LocateRecords(std::string_view page);

// Rewrites the scanned `page` with the blocks of `images` (OutputOneImage); the selection
// markers are dropped, old blocks and their closing texts replaced.
std::string CreateShoppingHtmlFile(std::string_view page, Image* images, int nImages,
                                   NameValueList& pageVariables, const WebSite& site);

// "RemoveShopping", "Checkout" or "AddToOrder" on the selected picture of a marked page.
// Nothing when the page or the file name is absent. Returns the new page, the page after a
// refusal, or for Internet Explorer "Success" after the page file was rewritten.
std::optional<std::string> AddShopping(const char* action, const char* page, const char* htmlFilename,
                                       const WebSite& site, const Image& values);

}  // namespace qm
