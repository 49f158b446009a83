// The steps the button commands share, up to the library call.
#include "cli/commands/button_command.h"

#include "cli/core/prompt.h"
#include "cli/output/messages.h"
#include "cli/pages/button_edit.h"
#include "cli/pages/button_options.h"

namespace qm::cli {

namespace {

// Options that CheckNumbers must find to be whole numbers; kDecimals below lists the options that
// may also carry a fraction, and PrepareButtonJob passes both sets to CheckNumbers.
const std::set<std::string> kWholeNumbers = {"--qty", "--popup-width", "--popup-height",
                                             "--picture", "--block"};
const std::set<std::string> kDecimals = {"--price", "--shipping"};

// Refuses a number that names the wrong kind of record; 0 when it may go on.
int CheckRecordKind(const char* command, const Args& args, const Selection& selection, bool makes) {
    // With no record selected there is nothing of the wrong kind to refuse, so the caller may go
    // on.
    if (!selection.item) return 0;
    const std::string number = std::to_string(selection.number);
    bool button = IsButton(selection.item->kind);
    // A command that does not make a button (makes false, as for remove) refuses any selected
    // record that is not a button, with exit code 1.
    if (!makes && !button) {
        Say("picture " + number + " is not a button");
        return 1;
    }
    // --block edits an existing button, so it is refused on a picture; the message points to
    // --picture for that case.
    if (makes && args.Option("--block") && !button) {
        Say("record " + number + " is a picture, not a button; use --picture " + number + " to make it one");
        return 1;
    }
    // --picture on a record that is already a button would overwrite it, so it is refused unless
    // --replace is given; the message names both ways to proceed.
    if (makes && args.Option("--picture") && button && !args.Has("--replace")) {
        Say("record " + number + " is already a " + ItemKindName(selection.item->kind) +
            "; 'quillmart " + command + " PAGE --block " + number + "' edits it, --replace writes it anew");
        return 1;
    }
    return 0;
}

}  // namespace

// Each failed step returns nullopt and leaves exitCode set. The code is 2 before every step except
// CheckWritable and CheckRecordKind, whose own nonzero codes pass through. After each of those two
// succeeds, exitCode is reset to 2, because a later failure is a usage error and must not report
// their 0. InstallPrompt runs only after the page, the numbers and writability have been checked,
// and before the selection is chosen.
std::optional<ButtonJob> PrepareButtonJob(const char* command, int argc, char** argv, bool makes, int& exitCode) {
    exitCode = 2;
    Args args = ParseArgs(argc, argv, 1, kButtonFlags, kButtonOptions);
    std::optional<std::string> page = ReadPage(command, args);
    if (!page || !CheckNumbers(command, args, kWholeNumbers, kDecimals)) return std::nullopt;
    // CheckWritable's result becomes the exit code when it refuses; on 0 the next line puts 2 back
    // for the later steps.
    if ((exitCode = CheckWritable(command, args)) != 0) return std::nullopt;
    exitCode = 2;
    InstallPrompt(args);
    std::optional<Selection> selection = ChooseSelection(command, args, *page);
    if (!selection) return std::nullopt;
    if ((exitCode = CheckRecordKind(command, args, *selection, makes)) != 0) return std::nullopt;
    exitCode = 2;
    std::optional<Args> complete = CompleteButtonOptions(args, *page, *selection);
    if (!complete) return std::nullopt;
    // The selected text is the byte range from start up to end; for example, start 10 and end 25
    // give 15 bytes. It is copied here, before the next line moves the page out of *page.
    std::string selected = page->substr(selection->start, selection->end - selection->start);
    return ButtonJob{std::move(*complete), std::move(*page), *selection, std::move(selected)};
}

}  // namespace qm::cli
