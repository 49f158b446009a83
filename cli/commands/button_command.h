// The steps the button commands (add, checkout, remove) share: reading the page, choosing the
// record, refusing what would silently overwrite a button, completing the options.
#pragma once

#include <optional>
#include <string>

#include "cli/core/args.h"
#include "cli/pages/page_selection.h"

namespace qm::cli {

struct ButtonJob {
    Args args;           // completed options
    std::string page;
    Selection selection;
    std::string selected;  // the selected page text
};

// Everything up to the library call; the exit code on failure (2 bad usage, 1 refused).
// `makes` true: the command writes a new button (so an existing one needs --replace, or
// --block N to edit it); false: the record must be a button (remove).
std::optional<ButtonJob> PrepareButtonJob(const char* command, int argc, char** argv, bool makes, int& exitCode);

}  // namespace qm::cli
