// The hosted cart's link button: a hypertext link (or a JavaScript pop-up link) whose query
// string carries the item to "cgi-bin/shopping.pl".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quillmart/utility.h"

namespace qm {

// Warns when a link of `length` characters reaches the library-wide threshold, which then
// becomes the length plus 100 (at most 2048).
void CheckUrlLength(size_t length);

// Writes the link button for `image`. `formFlag`: the selection is a foreign form being
// converted (its form elements are dropped). Returns `html` unchanged after a refusal.
std::string OutputHypertextButtonCode(const char* action, Image& image, std::string_view html,
                                      const char* pageBaseName, const WebSite& site,
                                      bool addButton, bool linkOrPicture, const char* returnTo,
                                      bool formFlag);

}  // namespace qm
