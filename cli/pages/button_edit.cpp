// The options of a button command made complete: encoded user texts, then the button's own
// values and the page's site for what was not given.
#include "cli/pages/button_edit.h"

#include <vector>

#include "cli/output/messages.h"
#include "cli/output/page_text.h"
#include "cli/pages/record_values.h"
#include "engine/read/exchange_record.h"

namespace qm::cli {

namespace {

// Options whose texts end up in the page (the others are names, numbers or fixed words).
constexpr const char* kTextOptions[] = {"--id", "--description", "--attribute1", "--attribute2", "--attribute3",
                                        "--special", "--shipping", "--seller", "--merchant", "--site-directory",
                                        "--url", "--settings", "--image", "--target", "--file"};

bool EncodeOptions(Args& args, const std::string& charset) {
    for (const char* name : kTextOptions) {
        auto found = args.options.find(name);
        if (found == args.options.end()) continue;
        std::string bad;
        std::optional<std::string> encoded = EncodeFromUtf8(found->second, charset, bad);
        if (!encoded) {
            Say(std::string(name) + ": the page's character set (" + charset + ") cannot hold " + bad +
                "; nothing was written");
            return false;
        }
        found->second = *encoded;
    }
    return true;
}

// The record of the chosen button as the editor reads it back; empty for a plain picture.
std::vector<std::string> ExistingValues(const std::string& page, const Selection& selection) {
    std::string selected = page.substr(selection.start, selection.end - selection.start);
    if (selection.item && selection.item->kind == ItemKind::LinkButton) {
        std::string special;
        return RecordValues(GetHypertextRecord(selected, {&special, 1000}, "BuyQuillmart", nullptr));
    }
    std::string marked = MarkSelection(page, selection);
    return RecordValues(GetShoppingData(marked, ""));
}

void Fill(Args& args, const char* name, const std::string& value) {
    if (!value.empty() && !args.options.count(name)) args.options[name] = value;
}

void FillItem(Args& args, const std::vector<std::string>& values) {
    Fill(args, "--id", values[kIdValue]);
    Fill(args, "--description", values[kDescriptionValue]);
    Fill(args, "--price", values[kPriceValue]);
    for (size_t i = 0; i < 3; ++i) {
        const std::string& title = values[kFirstAttributeValue + 2 * i];
        if (!title.empty()) Fill(args, ("--attribute" + std::to_string(i + 1)).c_str(),
                                 title + "|" + values[kFirstAttributeValue + 2 * i + 1]);
    }
    Fill(args, "--shipping", values[kShippingValue]);
    Fill(args, "--buy-method", values[kBuyMethodValue]);
    Fill(args, "--quantity-method", values[kQuantityMethodValue]);
    Fill(args, "--qty", values[kQtyValue]);
    if (!args.Has("--taxable") && !IsTrueValue(values[kTaxableValue])) args.flags.insert("--not-taxable");
    if (IsTrueValue(values[kNoRepeatValue])) args.flags.insert("--no-repeat");
}

}  // namespace

std::optional<Args> CompleteButtonOptions(const Args& given, const std::string& page, const Selection& selection) {
    Args args = given;
    if (!EncodeOptions(args, PageCharset(page))) return std::nullopt;
    std::vector<std::string> values = ExistingValues(page, selection);
    if (values.size() < kRecordValues - 2 || values[0].starts_with("ERROR_")) return args;
    // The site the page (or the button) names.
    if (!args.options.count("--settings")) {
        Fill(args, "--url", values[kProcessingURLValue]);
        Fill(args, "--site-directory", values[kSiteDirectoryValue]);
        Fill(args, "--merchant", values[kMerchantValue]);
    }
    bool editing = selection.item && IsButton(selection.item->kind);
    if (editing) FillItem(args, values);
    return args;
}

}  // namespace qm::cli
