// Shared parts of the button commands: choosing what to work on in a page (record N of the one
// numbering, or a byte range), and writing the result (standard output, or the page file with
// a numbered backup).
#pragma once

#include <optional>
#include <set>
#include <string>

#include "cli/core/args.h"
#include "cli/pages/page_items.h"

namespace qm::cli {

// A range of the page text. `item` is set when chosen by number (--picture N or --block N,
// both record N as `scan` lists it).
struct Selection {
    size_t start = 0, end = 0;
    std::optional<PageItem> item;
    size_t number = 0;
};

// The chosen range, or nothing after a message (exit 2: bad usage).
std::optional<Selection> ChooseSelection(const char* command, const Args& args, const std::string& page);
// The page with "<QM-SELECTED>" and "</QM-SELECTED>" around the range.
std::string MarkSelection(const std::string& page, const Selection& selection);
// "picture 2" or "record 3 (buy button)" for messages.
std::string DescribeSelection(const Selection& selection);

// Reads the one PAGE argument; nothing (after a message) when it is missing or unreadable.
std::optional<std::string> ReadPage(const char* command, const Args& args);
// Refuses (exit 1) a read-only page for --in-place unless --force; 0 when the page may be written.
int CheckWritable(const char* command, const Args& args);
// Prints the new page, or with --in-place writes it over the file (numbered backup kept).
// Returns the exit code: 0 written, 1 when the operation changed nothing, 2 on a write failure.
int WriteResult(const char* command, const Args& args, const std::string& page, const std::string& result);

}  // namespace qm::cli
