// The selection operations' core: which writer produces the code for an action, applying
// new values to a record, and cleaning the special commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quillmart/utility.h"

namespace qm {

// Keeps only the "&name=value" pieces whose name is not empty (see the .cpp); nothing when
// the text is absent, empty or begins with a blank.
std::optional<std::string> CleanSpecialCommands(const char* commands);

// Copies the item values of `values` to `target`, makes it an add button and derives its
// pop-up input (a library-wide text).
bool SetImageValues(Image& target, const Image& values);

// The text after the last "\" or "/" of a path.
const char* BaseName(const char* path);

// Writes the code for `action` around the selected `html` (a picture, a link or a foreign
// form). Nothing when the HTML or the file name is absent; the HTML unchanged after a refusal.
// `output` "Form" asks the hosted cart's form writer, anything else link code.
std::optional<std::string> AddModifyShopping(const char* action, const char* html,
                                             const char* htmlFilename, const WebSite& site,
                                             Image& image, const char* output, const char* returnTo);

}  // namespace qm
