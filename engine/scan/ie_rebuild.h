// Rebuilding a browser-held page from its file when the selection's start marker got lost.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The body of the page file with the selection marked anew: the picture (or the cart block of
// the image input) that stands before `endMarker` in `page` is found by its count in the file.
// Nothing when the file cannot be read or holds no such picture.
std::optional<std::string> RebuildSelectionFromFile(std::string_view page, size_t endMarker,
                                                    std::string_view pageFile);

// The same on a file's text already read.
std::optional<std::string> RebuildSelection(std::string_view page, size_t endMarker,
                                            std::string_view fileText);

}  // namespace qm
