// Shared parts of the button commands: choosing what to work on, and writing the result.
#include "cli/pages/page_selection.h"

#include <cstdio>
#include <cstdlib>

#include "cli/files/interrupt.h"
#include "cli/files/safe_write.h"
#include "cli/output/messages.h"

namespace qm::cli {

namespace {

constexpr size_t npos = std::string::npos;

// Accepts only number text of at most 12 characters with no sign. A leading '-' or '+' is refused
// even if IsNumberText allows it.
std::optional<size_t> Number(const std::string& text) {
    if (!IsNumberText(text, false) || text.size() > 12 || text[0] == '-' || text[0] == '+') return std::nullopt;
    return static_cast<size_t>(std::strtoull(text.c_str(), nullptr, 10));
}

// Parses "START:END" as byte offsets with END exclusive. "10:25" on a 100-byte page selects bytes
// 10 to 24, and START equal to END gives an empty range. Without a colon, END is missing and the
// message is shown.
std::optional<Selection> ByOffset(const std::string& offset, const std::string& page) {
    size_t colon = offset.find(':');
    auto start = Number(offset.substr(0, colon));
    auto end = colon == npos ? std::nullopt : Number(offset.substr(colon + 1));
    if (!start || !end || *start > *end || *end > page.size()) {
        Say("--offset needs START:END within the page (" + std::to_string(page.size()) + " bytes)");
        return std::nullopt;
    }
    // No item and number 0, so DescribeSelection reports a plain range.
    return Selection{*start, *end, std::nullopt, 0};
}

// Lists the page afresh and takes record N, counted from 1. This is the same numbering for
// --picture and --block.
std::optional<Selection> ByNumber(const std::string& option, const std::string& text, const std::string& page) {
    auto n = Number(text);
    if (!n) {
        Say(option + ": \"" + text + "\" is not a number");
        return std::nullopt;
    }
    PageItems items = ListPageItems(page);
    // Zero and numbers past the count are refused. When the scan stopped at its limit, the message
    // says so.
    if (*n == 0 || *n > items.items.size()) {
        std::string more = items.cut ? " (only the first 500 records are read)" : "";
        Say(option + " " + text + ": the page has " + std::to_string(items.items.size()) +
            " records, numbered from 1 as 'quillmart scan' lists them" + more);
        return std::nullopt;
    }
    const PageItem& item = items.items[*n - 1];
    return Selection{item.start, item.end, item, *n};
}

}  // namespace

// The options are taken in a fixed order, --offset, then --picture, then --block, and only the
// first one present is used.
std::optional<Selection> ChooseSelection(const char* command, const Args& args, const std::string& page) {
    (void)command;
    if (auto offset = args.Option("--offset")) return ByOffset(*offset, page);
    if (auto picture = args.Option("--picture")) return ByNumber("--picture", *picture, page);
    if (auto block = args.Option("--block")) return ByNumber("--block", *block, page);
    Say("give the record with --picture N (N as 'quillmart scan PAGE' lists it) or --offset START:END");
    return std::nullopt;
}

// Needs start <= end <= page size, which both choosers ensure. With 10:25 it keeps bytes 0-9, then
// the opening marker, then the 15 selected bytes, then the closing marker, then the rest.
std::string MarkSelection(const std::string& page, const Selection& selection) {
    return page.substr(0, selection.start) + "<QM-SELECTED>" +
           page.substr(selection.start, selection.end - selection.start) + "</QM-SELECTED>" +
           page.substr(selection.end);
}

// Gives "the range 10:25" without an item, "picture 2" for a picture, and otherwise the kind name
// with the number, such as "buy button 3".
std::string DescribeSelection(const Selection& selection) {
    if (!selection.item) return "the range " + std::to_string(selection.start) + ":" + std::to_string(selection.end);
    if (selection.item->kind == ItemKind::Picture) return "picture " + std::to_string(selection.number);
    return std::string(ItemKindName(selection.item->kind)) + " " + std::to_string(selection.number);
}

// Usage errors are printed with the command name before any file is touched.
std::optional<std::string> ReadPage(const char* command, const Args& args) {
    if (!args.error.empty() || args.files.size() != 1) {
        std::fprintf(stderr, "quillmart %s: %s\n", command,
                     args.error.empty() ? "give exactly one PAGE" : args.error.c_str());
        return std::nullopt;
    }
    std::optional<std::string> page = ReadFile(args.files[0]);
    if (!page) SayAbout(args.files[0], "cannot read the page (no such file, a folder, or no permission)");
    // The message file is set even when the read failed, so later messages name this page.
    SetMessageFile(args.files[0]);
    return page;
}

// Only --in-place without --force is checked. The first read-only file ends the check with 1.
int CheckWritable(const char* command, const Args& args) {
    (void)command;
    if (!args.Has("--in-place") || args.Has("--force")) return 0;
    for (const std::string& path : args.files) {
        if (!IsReadOnly(path)) continue;
        Say(path + " is read-only (--force rewrites it anyway)");
        return 1;
    }
    return 0;
}

// Uses files[0], so the page must have come through ReadPage, which requires exactly one file.
int WriteResult(const char* command, const Args& args, const std::string& page, const std::string& result) {
    (void)command;
    const std::string& path = args.files[0];
    // A result equal to the input returns 1 before anything is printed or written.
    if (result == page) {
        SayAbout(path, "nothing was changed");
        return 1;
    }
    if (!args.Has("--in-place")) {
        std::fwrite(result.data(), 1, result.size(), stdout);
        return 0;
    }
    // The handlers are installed only on the in-place path, right before the file is replaced.
    InstallInterruptHandlers();
    std::string backup;
    // An empty return means success, with `backup` naming the kept copy. Any other text is the
    // failure message and gives exit 2.
    std::string failure = ReplacePage(path, result, &backup);
    if (!failure.empty()) {
        SayAbout(path, failure);
        return 2;
    }
    SayAbout(path, "written (the page before is kept as " + backup + ")");
    return 0;
}

}  // namespace qm::cli
