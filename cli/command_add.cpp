// quillmart add: a buy button for the selected picture or link, for any of the four services,
// as a form or a link, or as a page-level cart block (--page-block).
#include <cstdio>

#include "cli/button_options.h"
#include "cli/commands.h"
#include "cli/page_selection.h"
#include "cli/prompt.h"

namespace qm::cli {

namespace {

// Turns a chosen span of a page into a buy button and writes the new page back. RunAdd parses the
// button options, reads the page and installs the prompt answer. It then gets the site settings,
// picks the selection, and fills the button arguments with BuyAction's action for the service.
// BuyAction maps any service other than the three it names, including an empty one, to
// BuyQuillmart. With --page-block the selection is marked and sent through
// AddShoppingFromArguments as an AddToOrder block; otherwise AddModifyFromArguments returns code
// that replaces the selection.
const char* BuyAction(const std::string& service) {
    if (service == "paypal") return "BuyPayPal";
    if (service == "2checkout") return "Buy2Checkout";
    if (service == "nochex") return "BuyNOCHEX";
    return "BuyQuillmart";
}

}  // namespace

int RunAdd(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, kButtonFlags, kButtonOptions);
    std::optional<std::string> page = ReadPage("add", args);
    if (!page) return 2;
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    // hosted and service are handed to SiteSettings with the settings, and the --form and
    // --page-block checks below read them only after it returns.
    bool hosted = true;
    std::string service;
    std::optional<std::string> settings = SiteSettings(args, hosted, service);
    if (!settings) return 2;
    if (args.Has("--form") && !hosted) {
        std::fprintf(stderr, "quillmart add: --form exists only for the hosted cart\n");
        return 2;
    }
    std::optional<Selection> selection = ChooseSelection(args, *page);
    if (!selection) return 2;
    // The selected text is kept so the non-block branch can tell when the generated code is
    // identical to it.
    const std::string selected = page->substr(selection->start, selection->end - selection->start);
    ButtonArguments button;
    FillButtonArguments(button, args, BuyAction(service), *page, selected, *settings,
                        args.Has("--form") ? "Form" : "Hypertext");
    std::string result;
    if (args.Has("--page-block")) {
        if (!hosted) {
            std::fprintf(stderr, "quillmart add: --page-block exists only for the hosted cart\n");
            return 2;
        }
        std::string marked = MarkSelection(*page, *selection);
        const char* pageArgs[kAddShoppingArguments];
        // The first kAddShoppingArguments button pointers are copied, then slot 0 (action), slot 1
        // (the marked page) and slot 5 (the --merchant value, empty when absent) are overridden;
        // the others stay as FillButtonArguments left them.
        for (int i = 0; i < kAddShoppingArguments; ++i) pageArgs[i] = button.a[i];
        pageArgs[0] = "AddToOrder";
        pageArgs[1] = marked.c_str();
        pageArgs[5] = button.Keep(args.Option("--merchant").value_or(""));
        result = AddShoppingFromArguments(pageArgs);
        // A result equal to the marked page means nothing was added, so the unmarked original is
        // written rather than a page still holding the selection markers.
        if (result == marked) result = *page;
    } else {
        std::string code = AddModifyFromArguments(button.a.data());
        // Example: for a selection 10..20 the result is page[0,10) + code + page[20,end); when
        // code equals the selected text the original page is kept unchanged.
        result = code == selected ? *page : page->substr(0, selection->start) + code + page->substr(selection->end);
    }
    return WriteResult("add", args, *page, result);
}

}  // namespace qm::cli
