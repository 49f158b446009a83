// quillmart convert: every button of pages rewritten as link code for the default cart.
#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/page_files.h"
#include "cli/prompt.h"
#include "engine/page/page_convert.h"

namespace qm::cli {

// Rewrites each page's buttons as link code through ConvertToHypertext with the --settings text.
// Without --in-place exactly one page is allowed and its result is printed; with it, several pages
// may be given and each changed page is written back through ReplaceFile. A read or write failure
// sets exit code 2, and processing continues with the next page.
int RunConvert(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--yes", "--no", "--in-place"}, {"--settings"});
    // Several pages without --in-place are refused, since their results would run together on
    // stdout.
    if (!args.error.empty() || args.files.empty() || !args.Option("--settings") ||
        (args.files.size() > 1 && !args.Has("--in-place"))) {
        std::fprintf(stderr, "quillmart convert: %s\n",
                     !args.error.empty() ? args.error.c_str()
                                         : "give --settings and one PAGE, or several with --in-place");
        return 2;
    }
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    const std::string settings = *args.Option("--settings");
    int exitCode = 0;
    Progress progress(args.files.size());
    for (const std::string& path : args.files) {
        progress.Step(path);
        std::optional<std::string> page = ReadFile(path);
        if (!page) {
            std::fprintf(stderr, "quillmart convert: cannot read %s\n", path.c_str());
            exitCode = 2;
            continue;
        }
        std::string converted = ConvertToHypertext(*page, path.c_str(), settings.c_str());
        if (!args.Has("--in-place")) {
            std::fwrite(converted.data(), 1, converted.size(), stdout);
            continue;
        }
        // A page whose conversion changed nothing is not rewritten and gets no status line.
        if (converted == *page) continue;
        if (!ReplaceFile(path, converted)) {
            std::fprintf(stderr, "quillmart convert: cannot write %s\n", path.c_str());
            exitCode = 2;
        } else {
            std::fprintf(stderr, "converted %s (original kept in its Original folder)\n", path.c_str());
        }
    }
    return exitCode;
}

}  // namespace qm::cli
