// quillmart cleanup: broken selection markers and cart block tags repaired.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/core/args.h"
#include "cli/core/prompt.h"
#include "cli/files/interrupt.h"
#include "cli/files/safe_write.h"
#include "cli/output/messages.h"
#include "cli/pages/page_selection.h"
#include "engine/page/page_check.h"
#include "engine/page/page_convert.h"

namespace qm::cli {

// Exactly one page is accepted, and a nonzero CheckWritable refusal is returned as the exit code.
int RunCleanup(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--yes", "--no", "--in-place", "--force"}, {});
    if (!args.error.empty() || args.files.size() != 1) {
        Say("cleanup: " + (args.error.empty() ? std::string("give exactly one PAGE") : args.error));
        return 2;
    }
    if (int refused = CheckWritable("cleanup", args)) return refused;
    InstallPrompt(args);
    const std::string& path = args.files[0];
    SetMessageFile(path);
    std::optional<std::string> page = ReadFile(path);
    if (!page) {
        SayAbout(path, "cannot read the page");
        return 2;
    }
    // RepairCartMarkers decides whether anything was corrected, which in turn decides whether a
    // backup and a write happen; CleanUpData below produces the text that is output.
    MarkerRepair repair = RepairCartMarkers(*page);
    const bool inPlace = args.Has("--in-place");
    std::string backup;
    // The backup is made only for --in-place with a correction. HoldInterrupts covers only this
    // block, so the hold ends once the backup is written. An empty backup name means the write
    // failed, and the page is left untouched.
    if (inPlace && repair.corrected) {
        InstallInterruptHandlers();
        HoldInterrupts hold;
        if ((backup = WriteCleanUpBackup(path, *page)).empty()) {
            SayAbout(path, "cannot keep the page as " + path + ".bak; the page was left as it was");
            return 2;
        }
    }
    std::string cleaned = CleanUpData(*page, path.c_str(), false);
    // Without --in-place, the cleaned text always goes to standard output, even when nothing was
    // corrected.
    if (!inPlace) {
        std::fwrite(cleaned.data(), 1, cleaned.size(), stdout);
    } else if (repair.corrected) {
        // In place, the page is rewritten only when something was corrected; otherwise no write
        // happens.
        std::string failure = WriteWhole(path, cleaned);
        if (!failure.empty()) {
            SayAbout(path, failure + "; the page was left as it was");
            return 2;
        }
    }
    // The correction number reported is repair.lastCode.
    if (!repair.corrected) SayAbout(path, "nothing to repair");
    else if (inPlace) SayAbout(path, "repaired (correction " + std::to_string(repair.lastCode) + "; the page before is kept as " + backup + ")");
    else SayAbout(path, "repaired page written to standard output (correction " + std::to_string(repair.lastCode) + ")");
    return 0;
}

}  // namespace qm::cli
