// quillmart remove: the selected cart block (or picture) made a plain picture again; every
// other cart block of the page is rewritten in the page-level format.
#include <cstdio>

#include "cli/button_options.h"
#include "cli/commands.h"
#include "cli/page_selection.h"
#include "cli/prompt.h"
#include "engine/write/page_rewrite.h"
#include "engine/model/records.h"

namespace qm::cli {

int RunRemove(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, kButtonFlags, kButtonOptions);
    std::optional<std::string> page = ReadPage("remove", args);
    if (!page) return 2;
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    std::optional<Selection> selection = ChooseSelection(args, *page);
    if (!selection) return 2;
    std::string marked = MarkSelection(*page, *selection);
    const std::string file = args.Option("--file").value_or(args.files[0]);
    std::string url = args.Option("--url").value_or(""), directory = args.Option("--site-directory").value_or("");
    std::string merchant = args.Option("--merchant").value_or("");
    WebSite site{url.c_str(), directory.c_str(), merchant.c_str(), "", UNDEFINED_CART, ""};
    Image values{};
    InitImage(values);
    std::string result = AddShopping("RemoveShopping", marked.c_str(), file.c_str(), site, values).value_or(*page);
    if (result == marked) result = *page;
    return WriteResult("remove", args, *page, result);
}

}  // namespace qm::cli
