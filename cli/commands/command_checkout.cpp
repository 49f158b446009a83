// quillmart checkout: a checkout button for the selected picture (hosted cart or PayPal), as
// a link, a form, or a page-level cart block (--page-block).
#include <cstdio>

#include "cli/commands.h"
#include "cli/commands/button_command.h"
#include "cli/output/messages.h"
#include "cli/pages/button_options.h"

namespace qm::cli {

// makes is true, so a record that is already a button needs --replace, or --block to edit it.
int RunCheckout(int argc, char** argv) {
    int exitCode = 2;
    std::optional<ButtonJob> job = PrepareButtonJob("checkout", argc, argv, true, exitCode);
    if (!job) return exitCode;
    const Args& args = job->args;
    bool hosted = true;
    std::string service;
    std::optional<std::string> settings = SiteSettings(args, hosted, service);
    if (!settings) return 2;
    // Outside the hosted cart, only a PayPal link is allowed: another service, --form or
    // --page-block is refused with 2.
    if (!hosted && (service != "paypal" || args.Has("--form") || args.Has("--page-block"))) {
        Say("a checkout is a hosted-cart button or a PayPal link");
        return 2;
    }
    const std::string& page = job->page;
    const std::string& selected = job->selected;
    const Selection& selection = job->selection;
    // --file defaults to the first PAGE argument, and --merchant defaults to empty.
    const std::string file = args.Option("--file").value_or(args.files[0]);
    const std::string url = args.Option("--url").value_or("http://www.quillmart.com/");
    const std::string merchant = args.Option("--merchant").value_or("");
    auto directory = args.Option("--site-directory");
    // The page-level path is taken for --page-block, or when the selected record is already a
    // checkout block.
    const bool pageBlock =
        args.Has("--page-block") || (selection.item && selection.item->kind == ItemKind::CheckoutBlock);
    std::string result;
    if (pageBlock) {
        // CheckoutPage works on a copy of the page produced by MarkSelection. When it returns that
        // copy unchanged, the original page is written instead of the marked copy.
        std::string marked = MarkSelection(page, selection);
        result = CheckoutPage(marked.c_str(), file.c_str(), url.c_str(), directory ? directory->c_str() : nullptr,
                              merchant.c_str());
        if (result == marked) result = page;
    } else {
        ButtonArguments button;
        FillButtonArguments(button, args, hosted ? "Checkout" : "CheckoutPayPal", page, selected, *settings,
                            args.Has("--form") ? "Form" : "Hypertext");
        // For the hosted cart, the merchant value is stored at index 5 through button.Keep before
        // the code is built.
        if (hosted) button.a[5] = button.Keep(merchant);
        // The hosted checkout link carries the merchant identifier, as the checkout exports do.
        std::string code = hosted && !args.Has("--form")
                               ? CheckoutSelection(selected.c_str(), file.c_str(), url.c_str(),
                                                   directory ? directory->c_str() : nullptr, merchant.c_str(),
                                                   button.a[39], "Checkout")
                               : AddModifyFromArguments(button.a.data());
        // Unchanged code keeps the page as it was; otherwise the selection is spliced out. For
        // example, start 100, end 140 and 60 bytes of code make the page 20 bytes longer.
        result = code == selected ? page : page.substr(0, selection.start) + code + page.substr(selection.end);
    }
    return WriteResult("checkout", args, page, result);
}

}  // namespace qm::cli
