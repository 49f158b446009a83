// quillmart remove: the chosen button made a plain picture again; as the library does, every
// other cart block of the page is rewritten in the page-level format.
#include <cstdio>

#include "cli/commands.h"
#include "cli/commands/button_command.h"
#include "engine/write/page_rewrite.h"
#include "engine/model/records.h"

namespace qm::cli {

int RunRemove(int argc, char** argv) {
    int exitCode = 2;
    std::optional<ButtonJob> job = PrepareButtonJob("remove", argc, argv, false, exitCode);
    if (!job) return exitCode;
    const Args& args = job->args;
    const std::string& page = job->page;
    std::string marked = MarkSelection(page, job->selection);
    const std::string file = args.Option("--file").value_or(args.files[0]);
    std::string url = args.Option("--url").value_or(""), directory = args.Option("--site-directory").value_or("");
    std::string merchant = args.Option("--merchant").value_or("");
    WebSite site{url.c_str(), directory.c_str(), merchant.c_str(), "", UNDEFINED_CART, ""};
    Image values{};
    InitImage(values);
    std::string result = AddShopping("RemoveShopping", marked.c_str(), file.c_str(), site, values).value_or(page);
    if (result == marked) result = page;
    return WriteResult("remove", args, page, result);
}

}  // namespace qm::cli
