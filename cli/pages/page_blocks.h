// The candidate buttons of a page: every link and every form, in page order.
#pragma once

#include <string_view>
#include <vector>

namespace qm::cli {

// Every "<A " link (to its "</A>", at most 2000 characters) and every "<FORM" (to its
// "</FORM>"), in page order.
struct PageBlock {
    size_t offset;
    std::string_view text;
    bool form;
};
std::vector<PageBlock> PageBlocks(std::string_view page);

}  // namespace qm::cli
