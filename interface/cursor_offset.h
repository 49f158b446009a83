// Turning an editor's cursor line and column into a byte offset into the page text.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm::cartlink {

// Skips line-1 line ends (CR LF and LF CR count as one, a lone CR or LF as one), then advances
// column-1 characters. A line past the end gives the end of the text; a column past its line
// stops at that line's end, so the offset never falls into the next line.
size_t LineColumnToOffset(std::string_view text, long line, long column);

}  // namespace qm::cartlink
