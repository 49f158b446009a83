// quillmart import: foreign cart forms read into exchange records through a tag mapping.
#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/page_files.h"
#include "cli/prompt.h"
#include "engine/read/exchange_record.h"
#include "engine/read/form_import.h"

namespace qm::cli {

// Reads one file and turns foreign cart forms into exchange records with ConvertFormRecord. The
// tag mapping comes from --paypal, else --jac, else --mapping, else the built-in own-form mapping;
// the action defaults to AddToOrder. Without --all the whole file is treated as one form. With
// --all each form block from PageBlocks is converted, prefixed with its byte offset, and a form
// count follows.
int RunImport(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--json", "--yes", "--no", "--all", "--paypal", "--jac"},
                          {"--mapping", "--action"});
    if (!args.error.empty() || args.files.size() != 1) {
        std::fprintf(stderr, "quillmart import: %s\n", args.error.empty() ? "give exactly one FILE" : args.error.c_str());
        return 2;
    }
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    std::optional<std::string> text = ReadFile(args.files[0]);
    if (!text) {
        std::fprintf(stderr, "quillmart import: cannot read %s\n", args.files[0].c_str());
        return 2;
    }
    std::string mapping = args.Has("--paypal") ? std::string(kPayPalTagMapping)
                          : args.Has("--jac")  ? std::string(kJacTagMapping)
                                               : args.Option("--mapping").value_or(std::string(kOwnFormMapping));
    const std::string action = args.Option("--action").value_or("AddToOrder");
    const bool json = args.Has("--json");
    auto import = [&](std::string_view form, const std::string& prefix) {
        std::string special;
        // special is handed over with a size of 4096 and is printed only in text mode.
        std::string record = ConvertFormRecord(form, {&special, 4096}, action.c_str(), mapping);
        std::printf("%s%s\n", prefix.c_str(), json ? RecordJson(record).c_str() : record.c_str());
        if (!special.empty() && !json) std::printf("special commands: %s\n", special.c_str());
    };
    if (!args.Has("--all")) {
        import(*text, "");
        return 0;
    }
    size_t forms = 0;
    for (const PageBlock& block : PageBlocks(*text)) {
        if (!block.form) continue;
        import(block.text, json ? "" : "@" + std::to_string(block.offset) + " ");
        ++forms;
    }
    if (!json) std::printf("forms: %zu\n", forms);
    return 0;
}

}  // namespace qm::cli
