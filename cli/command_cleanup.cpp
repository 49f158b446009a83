// quillmart cleanup: broken selection markers and cart block tags repaired.
#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/page_files.h"
#include "cli/prompt.h"
#include "engine/page/page_check.h"
#include "engine/page/page_convert.h"

namespace qm::cli {

// Repairs one page: RepairCartMarkers reports whether markers needed correcting and the last
// correction code, and CleanUpData produces the cleaned text. Without --in-place the cleaned text
// always goes to stdout; with it, the file is replaced only when a correction was made. A status
// line goes to stderr in both modes.
int RunCleanup(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--yes", "--no", "--in-place"}, {});
    if (!args.error.empty() || args.files.size() != 1) {
        std::fprintf(stderr, "quillmart cleanup: %s\n", args.error.empty() ? "give exactly one PAGE" : args.error.c_str());
        return 2;
    }
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    const std::string& path = args.files[0];
    std::optional<std::string> page = ReadFile(path);
    if (!page) {
        std::fprintf(stderr, "quillmart cleanup: cannot read %s\n", path.c_str());
        return 2;
    }
    MarkerRepair repair = RepairCartMarkers(*page);
    std::string cleaned = CleanUpData(*page, path.c_str());
    if (!args.Has("--in-place")) {
        std::fwrite(cleaned.data(), 1, cleaned.size(), stdout);
    } else if (repair.corrected) {
        if (!ReplaceFile(path, cleaned)) {
            std::fprintf(stderr, "quillmart cleanup: cannot write %s\n", path.c_str());
            return 2;
        }
    }
    // The nothing-to-repair message has no conversions, so printf ignores the lastCode and path
    // arguments passed with it.
    std::fprintf(stderr, repair.corrected ? "repaired (last correction %d; before kept as %s.bak)\n"
                                          : "nothing to repair\n",
                 repair.lastCode, path.c_str());
    return 0;
}

}  // namespace qm::cli
