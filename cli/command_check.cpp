// quillmart check: whether pages agree with the site's default settings.
#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/page_files.h"
#include "cli/prompt.h"
#include "engine/page/page_check.h"

namespace qm::cli {

// Checks each named page against the --settings text, and the optional --block file, with
// CheckData, printing each page's answer. An answer agrees when it is exactly "Success" or starts
// with "MerchantID="; --quiet prints only the pages that don't agree. An unreadable page sets exit
// code 2 but the loop goes on; disagreement alone leaves the code at 0. The closing count of pages
// needing conversion or clean-up appears only when more than one page was given.
int RunCheck(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--yes", "--no", "--quiet"}, {"--settings", "--block"});
    if (!args.error.empty() || args.files.empty() || !args.Option("--settings")) {
        std::fprintf(stderr, "quillmart check: %s\n",
                     !args.error.empty() ? args.error.c_str() : "give --settings and at least one PAGE");
        return 2;
    }
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    const std::string settings = *args.Option("--settings");
    // Stays empty without --block, and CheckData then gets a null block pointer.
    std::optional<std::string> block;
    if (auto blockFile = args.Option("--block")) {
        block = ReadFile(*blockFile);
        if (!block) {
            std::fprintf(stderr, "quillmart check: cannot read %s\n", blockFile->c_str());
            return 2;
        }
    }
    int exitCode = 0;
    size_t asking = 0;
    // Progress is told the page count up front and stepped once per page, whether or not the page
    // can be read.
    Progress progress(args.files.size());
    for (const std::string& path : args.files) {
        progress.Step(path);
        std::optional<std::string> page = ReadFile(path);
        if (!page) {
            std::fprintf(stderr, "quillmart check: cannot read %s\n", path.c_str());
            exitCode = 2;
            continue;
        }
        std::string answer = CheckData(*page, path.c_str(), settings.c_str(), block ? block->c_str() : nullptr);
        bool agrees = answer == "Success" || answer.starts_with("MerchantID=");
        if (!agrees) ++asking;
        if (!args.Has("--quiet") || !agrees) std::printf("%s: %s\n", path.c_str(), answer.c_str());
    }
    if (args.files.size() > 1) std::printf("pages: %zu, needing conversion or clean-up: %zu\n", args.files.size(), asking);
    return exitCode;
}

}  // namespace qm::cli
