// Shared parts of the button commands: choosing the selection in a page, building the button
// arguments from options, and writing the result (standard output or the file with backups).
#include "cli/page_selection.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text.h"
#include "engine/write/page_file.h"

namespace qm::cli {

namespace {

// Shorthand for std::string::npos, used by the searches below.
constexpr size_t npos = std::string::npos;

std::optional<size_t> Number(const std::string& text) {
    // Accepts only 1 to 12 decimal digits, so strtoull cannot overflow and signs or spaces are
    // refused. For example "007" gives 7.
    if (text.empty() || text.find_first_not_of("0123456789") != npos || text.size() > 12) return std::nullopt;
    return static_cast<size_t>(std::strtoull(text.c_str(), nullptr, 10));
}

// The N-th (from 1) occurrence of `word`, ignoring case.
size_t Nth(const std::string& page, std::string_view word, size_t n) {
    // Each search starts one byte past the previous match. For n = 0 the loop does not run and
    // npos comes back.
    size_t at = npos;
    for (size_t from = 0; n > 0; --n, from = at + 1) {
        at = FindNoCase(page, word, from);
        if (at == npos) return npos;
    }
    return at;
}

size_t TagEnd(const std::string& page, size_t from) {
    // Just past the next '>', or the page end when there is none.
    size_t close = page.find('>', from);
    return close == npos ? page.size() : close + 1;
}

// The picture with the link directly around it, when there is one.
Selection PictureSelection(const std::string& page, size_t picture) {
    // The default selection is the <IMG tag alone, from "<" to its '>'.
    Selection selection{picture, TagEnd(page, picture)};
    size_t linkStart = npos;
    // Keeps the last "<A " that starts before the picture.
    for (size_t at = FindNoCase(page, "<A "); at != npos && at < picture; at = FindNoCase(page, "<A ", at + 1))
        linkStart = at;
    if (linkStart == npos) return selection;
    size_t closeBefore = FindNoCase(page, "</A>", linkStart);
    // A "</A>" that lies before the picture closes that link, so the picture is outside it.
    if (closeBefore == npos || closeBefore < picture) return selection;
    std::string_view between(page.data() + TagEnd(page, linkStart), picture - TagEnd(page, linkStart));
    // Any tag between the link's opening tag and the picture means the link holds more than the
    // picture.
    if (between.find('<') != std::string_view::npos) return selection;  // only the picture in the link
    // 4 is the length of "</A>", so the range covers the whole link.
    return {linkStart, closeBefore + 4};
}

}  // namespace

const std::set<std::string> kSelectionOptions = {"--offset", "--picture", "--block"};

std::optional<Selection> ChooseSelection(const Args& args, const std::string& page) {
    // The options are tried in order --offset, --picture, --block, and only the first one given is
    // used.
    if (auto offset = args.Option("--offset")) {
        // "10:25" gives start 10 and end 25. Without a colon there is no end, which is an error.
        // An empty range (START equal to END) and an END equal to the page size are allowed.
        size_t colon = offset->find(':');
        auto start = Number(offset->substr(0, colon));
        auto end = colon == npos ? std::nullopt : Number(offset->substr(colon + 1));
        if (!start || !end || *start > *end || *end > page.size()) {
            std::fprintf(stderr, "--offset needs START:END within the page (%zu bytes)\n", page.size());
            return std::nullopt;
        }
        return Selection{*start, *end};
    }
    if (auto picture = args.Option("--picture")) {
        auto n = Number(*picture);
        size_t at = n && *n > 0 ? Nth(page, "<IMG", *n) : npos;
        if (at == npos) {
            std::fprintf(stderr, "--picture %s: the page has no such picture\n", picture->c_str());
            return std::nullopt;
        }
        return PictureSelection(page, at);
    }
    if (auto block = args.Option("--block")) {
        auto n = Number(*block);
        size_t at = n && *n > 0 ? Nth(page, "<QuillmartShopCart", *n) : npos;
        // The close is searched from the block's own start, so the first "</QuillmartShopCart>"
        // after it ends the block.
        size_t end = at == npos ? npos : FindNoCase(page, "</QuillmartShopCart>", at);
        if (end == npos) {
            std::fprintf(stderr, "--block %s: the page has no such cart block\n", block->c_str());
            return std::nullopt;
        }
        // 20 is the length of "</QuillmartShopCart>".
        return Selection{at, end + 20};
    }
    std::fprintf(stderr, "give the selection with --offset START:END, --picture N or --block N\n");
    return std::nullopt;
}

std::string MarkSelection(const std::string& page, const Selection& selection) {
    // Requires start <= end <= page size, which ChooseSelection ensures for its ranges.
    return page.substr(0, selection.start) + "<QM-SELECTED>" +
           page.substr(selection.start, selection.end - selection.start) + "</QM-SELECTED>" +
           page.substr(selection.end);
}

std::optional<std::string> ReadPage(const char* command, const Args& args) {
    // An argument error is reported before the file count is checked.
    if (!args.error.empty() || args.files.size() != 1) {
        std::fprintf(stderr, "quillmart %s: %s\n", command,
                     args.error.empty() ? "give exactly one PAGE" : args.error.c_str());
        return std::nullopt;
    }
    std::optional<std::string> page = ReadFile(args.files[0]);
    if (!page) std::fprintf(stderr, "quillmart %s: cannot read %s\n", command, args.files[0].c_str());
    return page;
}

int WriteResult(const char* command, const Args& args, const std::string& page, const std::string& result) {
    // An unchanged result writes nothing and exits 1, even with --in-place.
    if (result == page) {
        std::fprintf(stderr, "quillmart %s: the page was not changed\n", command);
        return 1;
    }
    if (!args.Has("--in-place")) {
        // The raw bytes go to standard output with no conversion, so the page keeps its character
        // set.
        std::fwrite(result.data(), 1, result.size(), stdout);
        return 0;
    }
    // An empty string means success; any other text is the failure message.
    std::string failure = ReplacePageFile(args.files[0], result);
    if (!failure.empty()) {
        std::fprintf(stderr, "quillmart %s: %s\n", command, failure.c_str());
        return 2;
    }
    return 0;
}

}  // namespace qm::cli
