// Shared parts of the button commands: choosing the selection in a page, building the button
// arguments from options, and writing the result (standard output or the file with backups).
#pragma once

#include <optional>
#include <set>
#include <string>

#include "cli/args.h"

namespace qm::cli {

// A range of the page text chosen by --offset START:END, --picture N (the N-th "<IMG", with
// the link around it) or --block N (the N-th cart block).
struct Selection {
    size_t start = 0, end = 0;
};

// Options every button command takes.
extern const std::set<std::string> kSelectionOptions;

// The chosen range, or nothing with a message on standard error.
std::optional<Selection> ChooseSelection(const Args& args, const std::string& page);
// The page with "<QM-SELECTED>" and "</QM-SELECTED>" around the range.
std::string MarkSelection(const std::string& page, const Selection& selection);

// Reads the one PAGE argument; nothing (after a message) when it is missing or unreadable.
std::optional<std::string> ReadPage(const char* command, const Args& args);
// Prints the new page, or with --in-place writes it over the file (numbered backup kept).
// Returns the exit code: 0 written, 1 when the operation changed nothing, 2 on a write failure.
int WriteResult(const char* command, const Args& args, const std::string& page, const std::string& result);

}  // namespace qm::cli
