// The options of a button command made complete: the user's texts encoded into the page's
// character set, then what the chosen button already holds (read back, as the editor does)
// and the site the page names, for every option not given.
#pragma once

#include <optional>
#include <string>

#include "cli/core/args.h"
#include "cli/pages/page_selection.h"

namespace qm::cli {

// The item and site options as `args` gives them, completed; nothing after a message (a text
// the page's character set cannot hold: exit 2).
std::optional<Args> CompleteButtonOptions(const Args& args, const std::string& page, const Selection& selection);

}  // namespace qm::cli
