// quillmart check: whether pages agree with the site's default settings; exit 1 when any page
// needs attention.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/core/args.h"
#include "cli/core/prompt.h"
#include "cli/output/check_advice.h"
#include "cli/output/json_output.h"
#include "cli/output/messages.h"
#include "cli/output/page_text.h"
#include "cli/output/progress.h"
#include "engine/page/page_check.h"

namespace qm::cli {

namespace {

// A page that is in order prints only without --quiet; a page needing attention always prints its
// problem and fix, even with --quiet.
void PrintPage(const std::string& path, const CheckAdvice& advice, bool quiet) {
    if (advice.inOrder) {
        if (!quiet) std::printf("%s: in order\n", path.c_str());
        return;
    }
    std::printf("%s: needs attention: %s\n    fix: %s\n", path.c_str(), advice.problem.c_str(), advice.fix.c_str());
}

}  // namespace

int RunCheck(int argc, char** argv) {
    // --settings is required. --block names a file whose text is handed to CheckData as the cart
    // block.
    Args args = ParseArgs(argc, argv, 1, {"--yes", "--no", "--quiet", "--json"}, {"--settings", "--block"});
    if (!args.error.empty() || args.files.empty() || !args.Option("--settings")) {
        Say("check: " + (!args.error.empty() ? args.error : std::string("give --settings SETTINGS and at least one PAGE")));
        return 2;
    }
    InstallPrompt(args);
    const std::string settings = *args.Option("--settings");
    std::optional<std::string> block;
    if (auto blockFile = args.Option("--block")) {
        // An unreadable block file stops the whole run with 2 before any page is checked.
        if (!(block = ReadFile(*blockFile))) {
            SayAbout(*blockFile, "cannot read the cart block");
            return 2;
        }
    }
    const bool json = args.Has("--json");
    int exitCode = 0;
    size_t attention = 0;
    Json pages = Json::array();
    Progress progress(args.files.size());
    for (const std::string& path : args.files) {
        progress.Step(path);
        SetMessageFile(path);
        std::optional<std::string> page = ReadFile(path);
        // An unreadable page sets exit code 2 and the loop goes on to the next page.
        if (!page) {
            progress.Clear();
            SayAbout(path, "cannot read the page");
            exitCode = 2;
            continue;
        }
        // Without --block, CheckData receives nullptr in place of a cart block.
        std::string answer = CheckData(*page, path.c_str(), settings.c_str(), block ? block->c_str() : nullptr);
        CheckAdvice advice = ExplainCheck(answer, path, settings);
        if (!advice.inOrder) ++attention;
        if (json) {
            // The raw answer from CheckData is in the page's character set, so it is decoded to
            // UTF-8 before it is put into the JSON entry.
            pages.push_back({{"file", path}, {"inOrder", advice.inOrder}, {"problem", advice.problem},
                             {"fix", advice.fix}, {"answer", DecodeToUtf8(answer, PageCharset(*page))}});
        } else {
            // The progress display is cleared before each printed page line.
            progress.Clear();
            PrintPage(path, advice, args.Has("--quiet"));
        }
    }
    if (json) PrintJson(pages);
    else if (args.files.size() > 1)
        std::printf("pages: %zu, needing attention: %zu\n", args.files.size(), attention);
    // An unreadable page (2) outranks pages needing attention (1). For example, three pages with
    // one unreadable and one needing attention exit with 2.
    if (exitCode == 0 && attention > 0) exitCode = 1;
    return exitCode;
}

}  // namespace qm::cli
