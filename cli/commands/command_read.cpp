// quillmart read: the exchange record of a page's selected picture, of one block, or of every
// button of a page.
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
#include "engine/read/hypertext_reader.h"

namespace qm::cli {

namespace {

// Every link and form of the page that is a button; the others naming a cart are counted.
int ReadAll(const std::string& page, const std::string& action, bool json) {
    // Records are decoded from this character set for both the text and the JSON output.
    const std::string charset = PageCharset(page);
    Json buttons = Json::array();
    size_t skipped = 0, listed = 0;
    for (const PageBlock& block : PageBlocks(page)) {
        // A form takes its cart from FormCart, while a link starts at UNDEFINED_CART. A block is
        // dropped without counting only when neither FormCart nor RecognizeCart finds a cart.
        int32_t named = block.form ? FormCart(block.text) : UNDEFINED_CART;
        if (named == UNDEFINED_CART && RecognizeCart(block.text, 0, true, false) == UNDEFINED_CART) continue;
        std::string special;
        // The record is read with the chosen action and a special-commands size of 1000. Blocks
        // that name a cart but that ClassifyButton rejects are counted as skipped.
        std::optional<ReadButton> button = ClassifyButton(
            block.text, GetHypertextRecord(block.text, {&special, 1000}, action.c_str(), nullptr), block.form);
        if (!button) {
            ++skipped;
            continue;
        }
        std::string cart(CartDisplayName(button->cart));
        // ClassifyButton's checkout flag picks the kind shown: "checkout" or "buy".
        const char* kind = button->checkout ? "checkout" : "buy";
        ++listed;
        if (json) {
            buttons.push_back({{"offset", block.offset}, {"cart", cart}, {"form", block.form}, {"kind", kind},
                               {"record", RecordJson(button->record, charset)}});
        } else {
            // Text mode prints one line per button: "@offset cart kind form|link record".
            std::printf("@%zu %s %s %s %s\n", block.offset, cart.c_str(), kind, block.form ? "form" : "link",
                        DecodeToUtf8(button->record, charset).c_str());
        }
    }
    if (json) PrintJson({{"buttons", buttons}, {"skipped", skipped}});
    else std::printf("buttons: %zu, other cart links and forms skipped: %zu\n", listed, skipped);
    return 0;
}

}  // namespace

// Exactly one FILE is accepted. --special-size is checked as a whole number before anything is
// read.
int RunRead(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--json", "--yes", "--no", "--block", "--all"},
                          {"--action", "--file", "--special-size"});
    if (!args.error.empty() || args.files.size() != 1) {
        Say("read: " + (args.error.empty() ? std::string("give exactly one FILE") : args.error));
        return 2;
    }
    if (!CheckNumbers("read", args, {"--special-size"})) return 2;
    InstallPrompt(args);
    const std::string& path = args.files[0];
    SetMessageFile(path);
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        SayAbout(path, "cannot read the file");
        return 2;
    }
    const bool json = args.Has("--json");
    const std::string action = args.Option("--action").value_or("BuyQuillmart");
    // --all lists every button of the file through ReadAll, ignoring --block and --file.
    if (args.Has("--all")) return ReadAll(*text, action, json);
    std::string record, special;
    // --block reads the whole file as one block. The special-commands size comes from
    // --special-size, defaulting to 1000, and LeadingNumber turns the option's text into that
    // number.
    if (args.Has("--block")) {
        size_t size = static_cast<size_t>(LeadingNumber(args.Option("--special-size").value_or("1000").c_str()));
        record = GetHypertextRecord(*text, {&special, size}, action.c_str(), nullptr);
    } else {
        // Otherwise GetShoppingData reads the page's selected picture, with --file defaulting to
        // the page's own path.
        record = GetShoppingData(*text, args.Option("--file").value_or(path).c_str());
    }
    const std::string charset = PageCharset(*text);
    if (json) {
        Json document = RecordJson(record, charset);
        // specialCommands appears in the JSON only in --block mode, the only mode that fills it.
        if (args.Has("--block")) document["specialCommands"] = PageString(special, charset);
        PrintJson(document);
    } else {
        std::printf("%s\n", DecodeToUtf8(record, charset).c_str());
        if (!special.empty()) std::printf("special commands: %s\n", DecodeToUtf8(special, charset).c_str());
    }
    // Exit 1 when the record begins with a quoted "ERROR_" marker, otherwise 0.
    return record.starts_with("\"ERROR_") ? 1 : 0;
}

}  // namespace qm::cli
