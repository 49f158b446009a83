// The hosted cart's form button: a FORM posting hidden inputs to "cgi-bin/shopping.pl".
#pragma once

#include <string>
#include <string_view>

#include "quillmart/utility.h"

namespace qm {

// One hidden input line of a form button: the name in quotes padded to line up the values.
std::string HiddenLine(std::string_view name, std::string_view value);
void AppendHiddenLine(std::string& out, std::string_view name, std::string_view value);
// The line with `value` written as FormValue writes it.
void AppendHiddenFormLine(std::string& out, std::string_view name, std::string_view value);

// Writes the form button for `image` (attribute texts may be corrected in the record).
// `addButton` is set for "BuyQuillmart" and "AddToOrder"; `linkOrPicture` when `html` is a
// link or picture selection whose leading text is kept. Returns `html` unchanged after a
// refusal message.
std::string OutputFormButtonCode(const char* action, Image& image, std::string_view html,
                                 const char* pageBaseName, const WebSite& site, bool addButton,
                                 bool linkOrPicture, const char* returnTo);

// The item lines (itemID to itemQty) of a form, without the price check; used by the
// page-level cart block, appended to `out`.
void AppendPageBlockItemLines(std::string& out, const Image& image);

}  // namespace qm
