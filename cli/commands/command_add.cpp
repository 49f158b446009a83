// quillmart add: a buy button for the selected picture or link, for any of the four services,
// as a form or a link, or as a page-level cart block (--page-block).
#include <cstdio>

#include "cli/commands.h"
#include "cli/commands/button_command.h"
#include "cli/output/messages.h"
#include "cli/pages/button_options.h"

namespace qm::cli {

namespace {

const char* BuyAction(const std::string& service) {
    if (service == "paypal") return "BuyPayPal";
    if (service == "2checkout") return "Buy2Checkout";
    if (service == "nochex") return "BuyNOCHEX";
    return "BuyQuillmart";
}

}  // namespace

int RunAdd(int argc, char** argv) {
    int exitCode = 2;
    std::optional<ButtonJob> job = PrepareButtonJob("add", argc, argv, true, exitCode);
    if (!job) return exitCode;
    const Args& args = job->args;
    bool hosted = true;
    std::string service;
    std::optional<std::string> settings = SiteSettings(args, hosted, service);
    if (!settings) return 2;
    if ((args.Has("--form") || args.Has("--page-block")) && !hosted) {
        Say("--form and --page-block exist only for the hosted cart");
        return 2;
    }
    const std::string& page = job->page;
    const Selection& selection = job->selection;
    ButtonArguments button;
    FillButtonArguments(button, args, BuyAction(service), page, job->selected, *settings,
                        args.Has("--form") ? "Form" : "Hypertext");
    // A cart block is edited as what it is: a page-level block.
    const bool pageBlock = args.Has("--page-block") || (selection.item && selection.item->kind == ItemKind::BuyBlock);
    std::string result;
    if (pageBlock) {
        std::string marked = MarkSelection(page, selection);
        const char* pageArgs[kAddShoppingArguments];
        for (int i = 0; i < kAddShoppingArguments; ++i) pageArgs[i] = button.a[i];
        pageArgs[0] = "AddToOrder";
        pageArgs[1] = marked.c_str();
        pageArgs[5] = button.Keep(args.Option("--merchant").value_or(""));
        result = AddShoppingFromArguments(pageArgs);
        if (result == marked) result = page;
    } else {
        std::string code = AddModifyFromArguments(button.a.data());
        result = code == job->selected ? page : page.substr(0, selection.start) + code + page.substr(selection.end);
    }
    return WriteResult("add", args, page, result);
}

}  // namespace qm::cli
