// quillmart edit: a real editor session run from the terminal as its host. The library starts
// the editor program on the button at the given place; when the editor confirms, the new
// page is printed or, with --in-place, written over the file (numbered backups kept).
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/page_selection.h"
#include "cli/prompt.h"
#include "platform/message_window.h"
#include "session/host_session.h"

namespace qm::cli {

namespace {

// Runs one editor session for a page from the command line. RunEdit reads the page, and
// CursorOffset turns --offset or --line/--column into a byte cursor. A tButtonEditor record is
// filled with pointers to the page text, file name, folder and editor name, a message window is
// created, and the session is started on it. WaitForEditor polls that window until the editor
// posts its command or stops running. The results are then collected and any updated data goes to
// WriteResult; the window is destroyed on every path after it was created.
const std::set<std::string> kEditFlags = {"--in-place", "--checkout", "--yes", "--no"};
const std::set<std::string> kEditOptions = {"--line", "--column", "--offset", "--editor"};

// Returns nullopt when the option is absent and -1 when it is present but not a whole decimal in
// 0..INT_MAX; "12x", "-3" and "" all give -1, so callers must tell absent from invalid.
std::optional<long> Number(const Args& args, const char* name) {
    auto text = args.Option(name);
    if (!text) return std::nullopt;
    char* end = nullptr;
    long value = std::strtol(text->c_str(), &end, 10);
    if (end == text->c_str() || *end || value < 0 || value > INT_MAX) return -1;
    return value;
}

// The byte offset of --offset, or of --line and --column (both counted from 1).
std::optional<size_t> CursorOffset(const Args& args, const std::string& page) {
    auto offset = Number(args, "--offset");
    auto line = Number(args, "--line"), column = Number(args, "--column");
    // --offset is used only on its own and only when valid; mixing it with --line or --column, or
    // an invalid offset of -1, falls through to the usage message below.
    if (offset && *offset >= 0 && !line && !column) {
        // An offset equal to page.size() is accepted as the position just after the last byte.
        if (static_cast<size_t>(*offset) <= page.size()) return static_cast<size_t>(*offset);
        std::fprintf(stderr, "quillmart edit: offset %ld is past the end of the page (%zu bytes)\n", *offset,
                     page.size());
        return std::nullopt;
    }
    if (offset || !line || !column || *line < 1 || *column < 1) {
        std::fprintf(stderr, "quillmart edit: give --line N --column N (from 1) or --offset N\n");
        return std::nullopt;
    }
    size_t at = 0;
    for (long n = 1; n < *line; ++n) {
        at = page.find('\n', at);
        if (at == std::string::npos) {
            std::fprintf(stderr, "quillmart edit: the page has fewer than %ld lines\n", *line);
            return std::nullopt;
        }
        ++at;
    }
    // find gives npos on the last line, and min clamps that to the page size.
    size_t lineEnd = std::min(page.find('\n', at), page.size());
    // The column may point one past the last character of the line; for a line "bc" columns 1 to 3
    // are accepted and 4 is refused.
    if (at + static_cast<size_t>(*column) - 1 > lineEnd) {
        std::fprintf(stderr, "quillmart edit: line %ld has fewer than %ld columns\n", *line, *column);
        return std::nullopt;
    }
    return at + static_cast<size_t>(*column) - 1;
}

// Waits for the editor's word; an editor that ended without one ends the wait as well.
void WaitForEditor(HWND window, int32_t handle) {
    // Counts WaitMessage calls that return no message while the editor is not running; the count
    // is never reset, so two such calls end the wait.
    int quietLooks = 0;
    for (;;) {
        platform::PostedMessage message;
        if (platform::WaitMessage(window, 100, &message)) {
            // Only WM_COMMAND with wParam 1 ends the wait; every other posted message is ignored.
            if (message.message == WM_COMMAND && message.wParam == 1) return;
            continue;
        }
        if (!session::SessionEditorRuns(handle) && ++quietLooks >= 2) return;
    }
}

}  // namespace

int RunEdit(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, kEditFlags, kEditOptions);
    std::optional<std::string> page = ReadPage("edit", args);
    if (!page) return 2;
    std::optional<size_t> cursor = CursorOffset(args, *page);
    if (!cursor) return 2;
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    std::error_code ignored;
    std::filesystem::path file = std::filesystem::absolute(args.files[0], ignored);
    std::string fileName = file.string(), folder = file.parent_path().string();
    std::string editor = args.Option("--editor").value_or("quillmart");
    tButtonEditor record{};
    record.size = sizeof record;
    record.nButtonType = args.Has("--checkout") ? 2 : 1;
    record.pData = page->c_str();
    record.dwSize = static_cast<uint32_t>(page->size());
    record.dwCursorOffset = static_cast<uint32_t>(*cursor);
    record.pHtmlFilename = fileName.c_str();
    record.pEditorName = editor.c_str();
    record.pHtmlFilenamePath = folder.c_str();
    HWND window = platform::CreateMessageWindow();
    if (!window) {
        std::fprintf(stderr, "quillmart edit: the session folder cannot be used (see QUILLMART_RUNTIME)\n");
        return 2;
    }
    int32_t handle = session::StartSession(&record, window, 1);
    if (handle < 0) {
        platform::DestroyMessageWindow(window);
        std::fprintf(stderr, "quillmart edit: the editor could not be started; %s is unchanged\n", fileName.c_str());
        return 1;
    }
    WaitForEditor(window, handle);
    // The results record carries its own size, the session handle and the editor name;
    // pUpdatedData starts null and is checked after collection.
    tEditorResults results{static_cast<int32_t>(sizeof results), handle, nullptr, 0, editor.c_str()};
    int32_t got = session::CollectSessionResults(&results);
    platform::DestroyMessageWindow(window);
    // Any answer other than 1, or no data, counts as no change, and the file is left alone with
    // exit code 1.
    if (got != 1 || !results.pUpdatedData) {
        std::fprintf(stderr, "quillmart edit: the editor closed without a change; %s is unchanged\n", fileName.c_str());
        return 1;
    }
    return WriteResult("edit", args, *page, std::string(results.pUpdatedData, results.dwUpdatedSize));
}

}  // namespace qm::cli
