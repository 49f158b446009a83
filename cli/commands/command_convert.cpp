// quillmart convert: every button of pages rewritten as link code for the default cart.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/core/args.h"
#include "cli/core/prompt.h"
#include "cli/files/interrupt.h"
#include "cli/files/safe_write.h"
#include "cli/output/messages.h"
#include "cli/output/page_text.h"
#include "cli/output/progress.h"
#include "cli/pages/page_selection.h"
#include "engine/page/page_convert.h"

namespace qm::cli {

namespace {

// Rewrites one page in place: its original kept in its Original folder first. Exit code.
int ConvertInPlace(const std::string& path, const std::string& page, const std::string& converted) {
    if (converted == page) {
        SayAbout(path, "nothing to convert; left as it was");
        return 0;
    }
    std::string backup;
    {
        HoldInterrupts hold;  // the backup is written whole before anything else happens
        backup = WriteOriginalBackup(path, page);
    }
    if (backup.empty()) {
        SayAbout(path, "cannot keep the original in its Original folder; the page was left as it was");
        return 2;
    }
    std::string failure = WriteWhole(path, converted);
    if (!failure.empty()) {
        SayAbout(path, failure + "; the page was left as it was");
        return 2;
    }
    NotePageDone(path);
    SayAbout(path, "converted (the original is kept as " + backup + ")");
    return 0;
}

// Tells which buttons the conversion left as they were, and why: the merchant must see them.
void ReportLeftButtons(const std::string& path) {
    for (const LeftButton& left : Conversions().left) {
        std::string tag = left.tag;
        for (char& c : tag)
            if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        SayAbout(path, "button at byte " + std::to_string(left.at) + " left as it was: " + left.why + ": " + tag);
    }
}

}  // namespace

int RunConvert(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--yes", "--no", "--in-place", "--force"}, {"--settings"});
    if (!args.error.empty() || args.files.empty() || !args.Option("--settings") ||
        (args.files.size() > 1 && !args.Has("--in-place"))) {
        Say("convert: " + (!args.error.empty() ? args.error
                                               : std::string("give --settings SETTINGS and one PAGE, or several with --in-place")));
        return 2;
    }
    if (int refused = CheckWritable("convert", args)) return refused;
    InstallPrompt(args);
    if (args.Has("--in-place")) InstallInterruptHandlers();
    const std::string settings = *args.Option("--settings");
    int exitCode = 0;
    Progress progress(args.files.size());
    for (const std::string& path : args.files) {
        progress.Step(path);
        SetMessageFile(path);
        std::optional<std::string> page = ReadFile(path);
        if (!page) {
            progress.Clear();
            SayAbout(path, "cannot read the page");
            exitCode = 2;
            continue;
        }
        // The settings end up in the page: in its own character set.
        std::string bad;
        std::optional<std::string> pageSettings = EncodeFromUtf8(settings, PageCharset(*page), bad);
        if (!pageSettings) {
            progress.Clear();
            SayAbout(path, "the page's character set cannot hold " + bad + " of --settings; left as it was");
            exitCode = 2;
            continue;
        }
        std::string converted = ConvertToHypertext(*page, path.c_str(), pageSettings->c_str(), false);
        progress.Clear();
        ReportLeftButtons(path);
        if (!args.Has("--in-place")) {
            std::fwrite(converted.data(), 1, converted.size(), stdout);
            continue;
        }
        int code = ConvertInPlace(path, *page, converted);
        if (code > exitCode) exitCode = code;
    }
    return exitCode;
}

}  // namespace qm::cli
