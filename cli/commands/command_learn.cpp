// quillmart learn: a tag mapping learned from a sample form with known values.
#include <cstdio>
#include <string>

#include "cli/core/args.h"
#include "cli/commands.h"
#include "cli/core/prompt.h"
#include "engine/read/form_import.h"

namespace qm::cli {

// Errors here go straight to stderr with a "quillmart learn:" prefix rather than through Say.
int RunLearn(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--yes", "--no"}, {"--values"});
    if (!args.error.empty() || args.files.size() != 1) {
        std::fprintf(stderr, "quillmart learn: %s\n", args.error.empty() ? "give exactly one FORM file" : args.error.c_str());
        return 2;
    }
    // --yes wins over --no; with neither, the prompt asks.
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    std::optional<std::string> form = ReadFile(args.files[0]);
    if (!form) {
        std::fprintf(stderr, "quillmart learn: cannot read %s\n", args.files[0].c_str());
        return 2;
    }
    // Without --values, an empty string is passed to LearnCustomTags.
    std::string values = args.Option("--values").value_or("");
    std::optional<std::string> mapping = LearnCustomTags(*form, values.c_str());
    // No mapping learned gives exit 1, apart from the usage errors' 2; a learned mapping is
    // printed on a line of its own.
    if (!mapping) {
        std::fprintf(stderr, "quillmart learn: no form names the item identifier\n");
        return 1;
    }
    std::printf("%s\n", mapping->c_str());
    return 0;
}

}  // namespace qm::cli
