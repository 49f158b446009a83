// Normalising the user's selection so that the selected picture stands by itself.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// Cleans `page` in place: stray and doubled selection markers, a selected picture inside a
// link (asked), inside an old cart block or inside a foreign form (moved out in front), FrontPage
// WEBBOT forms inside cart blocks (moved out), local "file://" picture paths (cut to the file
// name). For Internet Explorer an end marker without start rebuilds the page from `pageFile`.
// `imageInsideLink` is set when the user keeps a selected picture inside its link.
void CleanUpHtmlCode(std::string& page, std::string_view pageFile, bool& imageInsideLink);

// The same without touching `page`: true when the clean-up changed it, the new text then in
// `cleaned`; false (and `cleaned` untouched) when the page stands as it is, so no copy is made.
bool CleanUpHtmlCode(std::string_view page, std::string_view pageFile, bool& imageInsideLink,
                     std::string& cleaned);

}  // namespace qm
