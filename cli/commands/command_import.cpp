// quillmart import: foreign cart forms read into exchange records through a tag mapping.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/core/args.h"
#include "cli/core/prompt.h"
#include "cli/output/json_output.h"
#include "cli/output/messages.h"
#include "cli/output/page_text.h"
#include "cli/pages/button_reading.h"
#include "cli/pages/page_blocks.h"
#include "engine/model/records.h"
#include "engine/read/cart_domains.h"
#include "engine/read/exchange_record.h"
#include "engine/read/form_import.h"

namespace qm::cli {

namespace {

// The result of importing one form: the exchange record, and the special commands collected beside
// it.
struct Import {
    std::string record, special;
};

// ChooseFormMapping picks the mapping (an empty mapping lets the form decide), and special
// commands are gathered into result.special, with 4096 passed to ConvertFormRecord as its size.
Import ImportForm(std::string_view form, const std::string& action, const std::string& mapping) {
    Import result;
    // Without a mapping given, the form's cart chooses one, as in reading.
    std::string_view chosen = ChooseFormMapping(form, mapping, kOwnFormMapping);
    result.record = ConvertFormRecord(form, {&result.special, 4096}, action.c_str(), chosen);
    return result;
}

// Only form blocks are imported; links are skipped without being counted. A form that
// ClassifyButton rejects counts as skipped, and any other form is listed. The function always
// returns 0.
int ImportAll(const std::string& text, const std::string& action, const std::string& mapping, bool json) {
    const std::string charset = PageCharset(text);
    Json forms = Json::array();
    size_t skipped = 0, listed = 0;
    for (const PageBlock& block : PageBlocks(text)) {
        if (!block.form) continue;
        Import imported = ImportForm(block.text, action, mapping);
        // The third argument is true because every block reaching this point is a form.
        std::optional<ReadButton> button = ClassifyButton(block.text, imported.record, true);
        if (!button) {
            ++skipped;
            continue;
        }
        ++listed;
        if (json) {
            // A JSON entry carries the block's byte offset, the cart's display name, the record
            // and the special commands, all read in the page's character set.
            forms.push_back({{"offset", block.offset}, {"cart", std::string(CartDisplayName(button->cart))},
                             {"record", RecordJson(imported.record, charset)},
                             {"specialCommands", PageString(imported.special, charset)}});
            continue;
        }
        // Text mode prints "@offset record", followed by a special-commands line only when there
        // are any.
        std::printf("@%zu %s\n", block.offset, DecodeToUtf8(imported.record, charset).c_str());
        if (!imported.special.empty())
            std::printf("special commands: %s\n", DecodeToUtf8(imported.special, charset).c_str());
    }
    // The totals are printed once, after every block has been seen.
    if (json) PrintJson({{"forms", forms}, {"skipped", skipped}});
    else std::printf("forms: %zu, other forms skipped: %zu\n", listed, skipped);
    return 0;
}

}  // namespace

// Exactly one FILE is accepted; with --all every form in it is imported, and otherwise the whole
// file is read as one form.
int RunImport(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--json", "--yes", "--no", "--all", "--paypal", "--jac"},
                          {"--mapping", "--action"});
    if (!args.error.empty() || args.files.size() != 1) {
        Say("import: " + (args.error.empty() ? std::string("give exactly one FILE") : args.error));
        return 2;
    }
    InstallPrompt(args);
    SetMessageFile(args.files[0]);
    std::optional<std::string> text = ReadFile(args.files[0]);
    if (!text) {
        SayAbout(args.files[0], "cannot read the file");
        return 2;
    }
    // Mapping precedence is --paypal, then --jac, then --mapping; with none of them the mapping is
    // empty and ChooseFormMapping picks one.
    std::string mapping = args.Has("--paypal") ? std::string(kPayPalTagMapping)
                          : args.Has("--jac")  ? std::string(kJacTagMapping)
                                               : args.Option("--mapping").value_or(std::string());
    // The action given to ConvertFormRecord defaults to AddToOrder.
    const std::string action = args.Option("--action").value_or("AddToOrder");
    if (args.Has("--all")) return ImportAll(*text, action, mapping, args.Has("--json"));
    Import imported = ImportForm(*text, action, mapping);
    const std::string charset = PageCharset(*text);
    if (args.Has("--json")) {
        Json document = RecordJson(imported.record, charset);
        document["specialCommands"] = PageString(imported.special, charset);
        PrintJson(document);
    } else {
        // The record is decoded from the file's character set to UTF-8 before printing.
        std::printf("%s\n", DecodeToUtf8(imported.record, charset).c_str());
        if (!imported.special.empty())
            std::printf("special commands: %s\n", DecodeToUtf8(imported.special, charset).c_str());
    }
    // After the file has been read, the exit code is 0 whatever the record holds.
    return 0;
}

}  // namespace qm::cli
