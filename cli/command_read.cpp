// quillmart read: the exchange record of a page's selected picture, of one block, or of every
// button of a page.
#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/page_files.h"
#include "cli/prompt.h"
#include "engine/read/cart_domains.h"
#include "engine/read/exchange_record.h"
#include "engine/read/form_import.h"
#include "engine/read/hypertext_reader.h"
#include "engine/model/records.h"

namespace qm::cli {

namespace {

// Prints exchange records for a file in one of three ways. --all goes to ReadAll, which walks
// PageBlocks, finds each block's cart and prints every block that reads as a button. --block reads
// the whole file as one block with GetHypertextRecord. Otherwise GetShoppingData reads the page's
// selected picture, using --file as the page name. The exit code is 1 when that single record
// starts with "ERROR_, else 0.
void Print(const std::string& record, bool json, const std::string& prefix) {
    std::printf("%s%s\n", prefix.c_str(), json ? RecordJson(record).c_str() : record.c_str());
}

// Every link and form of the page that names a cart: "offset cart kind record".
int ReadAll(const std::string& page, const std::string& action, bool json) {
    size_t found = 0;
    for (const PageBlock& block : PageBlocks(page)) {
        // Forms are first asked for their cart; links, and forms naming none, fall back to
        // RecognizeCart on the block text.
        int32_t cart = block.form ? FormCart(block.text) : UNDEFINED_CART;
        if (cart == UNDEFINED_CART) cart = RecognizeCart(block.text, 0, true, false);
        if (cart == UNDEFINED_CART) continue;
        std::string special;
        std::string record = GetHypertextRecord(block.text, {&special, 1000}, action.c_str(), nullptr);
        // A block that names a cart but reads as no button (no item, no merchant) is left out.
        if (record.starts_with("\"\",\"\",\"\",\"\",")) continue;
        // For example, a form at byte 120 gets the prefix "@120 <cart name> form ".
        std::string prefix = "@" + std::to_string(block.offset) + " " + std::string(CartDisplayName(cart)) +
                             (block.form ? " form " : " link ");
        // JSON mode writes one object per line with no closing count, so every output line is a
        // complete JSON object.
        if (json) {
            std::printf("{\"offset\":%zu,\"cart\":\"%s\",\"kind\":\"%s\",\"record\":%s}\n", block.offset,
                        std::string(CartDisplayName(cart)).c_str(), block.form ? "form" : "link",
                        RecordJson(record).c_str());
        } else {
            Print(record, false, prefix);
        }
        ++found;
    }
    if (!json) std::printf("buttons: %zu\n", found);
    return 0;
}

}  // namespace

int RunRead(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--json", "--yes", "--no", "--block", "--all"},
                          {"--action", "--file", "--special-size"});
    if (!args.error.empty() || args.files.size() != 1) {
        std::fprintf(stderr, "quillmart read: %s\n", args.error.empty() ? "give exactly one FILE" : args.error.c_str());
        return 2;
    }
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    const std::string& path = args.files[0];
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        std::fprintf(stderr, "quillmart read: cannot read %s\n", path.c_str());
        return 2;
    }
    const bool json = args.Has("--json");
    const std::string action = args.Option("--action").value_or("BuyQuillmart");
    if (args.Has("--all")) return ReadAll(*text, action, json);
    std::string record;
    if (args.Has("--block")) {
        std::string special;
        // The --special-size text, "1000" when absent, becomes the size handed over with special.
        size_t size = static_cast<size_t>(LeadingNumber(args.Option("--special-size").value_or("1000").c_str()));
        record = GetHypertextRecord(*text, {&special, size}, action.c_str(), nullptr);
        Print(record, json, "");
        if (!special.empty() && !json) std::printf("special commands: %s\n", special.c_str());
    } else {
        record = GetShoppingData(*text, args.Option("--file").value_or(path).c_str());
        Print(record, json, "");
    }
    // --all has already returned, so this judges only the single record read above.
    return record.starts_with("\"ERROR_") ? 1 : 0;
}

}  // namespace qm::cli
