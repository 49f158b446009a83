// quillmart scan: what the engine finds in a page, numbered from 1 as every command counts.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/core/args.h"
#include "cli/core/prompt.h"
#include "cli/output/json_output.h"
#include "cli/output/messages.h"
#include "cli/output/page_text.h"
#include "cli/pages/page_items.h"
#include "engine/model/records.h"
#include "engine/scan/cleanup.h"
#include "engine/scan/scan.h"
#include "pattern/name_value_list.h"

namespace qm::cli {

namespace {

// Pairs a label with one of a record's text pointers; the pointer is copied, not the text, and it
// may be null or empty, which each printer handles in its own way.
struct Field { const char* name; const char* value; };

// The order of this list is the order the text output prints fields in and the order keys are
// added to each JSON record, so reordering it changes both outputs.
std::vector<Field> RecordFields(const Image& image) {
    return {{"tag", image.pOrigTag},          {"src", image.pButtonFilename},
            {"width", image.pButtonWidth},     {"height", image.pButtonHeight},
            {"id", image.pID},                 {"description", image.pDescription},
            {"price", image.pPrice},
            {"shipping", image.pShippingAmount}, {"shippingMeasure", image.pShippingMeasure},
            {"maxQtyDigits", image.pMaxQtyDigits}, {"qty", image.pQty},
            {"quantityMethod", image.pQuantityMethod}, {"buyMethod", image.pAddToOrderMethod},
            {"followingText", image.pFollowingText}};
}

// What record `i` is: the page walk knows links and cart blocks; the engine's type decides
// when the two disagree.
std::string KindOf(const PageItems& items, const Image& image, int i) {
    // The page walk's kind wins whenever it has an entry at this index; nType decides only for
    // records past the end of that list. For example, with 3 items listed and 5 records, records 4
    // and 5 are named from nType.
    if (static_cast<size_t>(i) < items.items.size()) return ItemKindName(items.items[i].kind);
    if (image.nType == IMAGE_ADD_ITEM) return "buy button";
    if (image.nType == IMAGE_REVIEW_ORDER) return "checkout button";
    return "picture";
}

// Holds what both printers need. GetShoppingImages fills site, selected and count through out
// parameters; selected starts at -1 so that "none" is the value when nothing is chosen.
struct ScanResult {
    WebSite site{};
    const Image* images = nullptr;
    int count = 0, selected = -1;
    PageItems items;
    std::string charset;
};

// -1 means nothing is selected and -2 means more than one; any other value is a zero-based index
// shown one-based, so 0 prints "#1".
std::string SelectionText(int selected) {
    if (selected == -1) return "none";
    if (selected == -2) return "several";
    return "#" + std::to_string(selected + 1);
}

void PrintText(const ScanResult& scan) {
    const std::string& cs = scan.charset;
    // Every page string goes from the page's charset to UTF-8, and a null pointer becomes an empty
    // string so printf never receives null.
    auto text = [&](const char* value) { return DecodeToUtf8(value ? value : "", cs); };
    std::printf("site: processing URL \"%s\", site directory \"%s\", merchant ID \"%s\"\n",
                text(scan.site.pProcessingURL).c_str(), text(scan.site.pSiteDirectory).c_str(),
                text(scan.site.pMerchantID).c_str());
    std::printf("records: %d, selected: %s\n", scan.count, SelectionText(scan.selected).c_str());
    for (int i = 0; i < scan.count; ++i) {
        const Image& image = scan.images[i];
        // Only the record whose index equals selected is marked, so neither -1 nor -2 marks any
        // record.
        std::printf("#%d %s%s\n", i + 1, KindOf(scan.items, image, i).c_str(), i == scan.selected ? " (selected)" : "");
        // The text form leaves out null and empty fields, while the JSON form writes every field.
        for (const Field& field : RecordFields(image))
            if (field.value && *field.value) std::printf("    %s: %s\n", field.name, text(field.value).c_str());
        // Checks only whether pTaxable is non-null, not what it says, and checkout buttons get no
        // taxable line at all.
        if (image.nType != IMAGE_REVIEW_ORDER) std::printf("    taxable: %s\n", image.pTaxable ? "yes" : "no");
        // Walks all kAttributeSlots slots and prints only the filled ones, so empty slots between
        // filled ones leave no gap.
        for (size_t a = 0; a < kAttributeSlots; ++a) {
            const char* attribute = image.pAttribute[a];  // by index: the record is packed
            if (attribute && *attribute) std::printf("    attribute: %s\n", text(attribute).c_str());
        }
        if (image.bNoRepeat) std::printf("    noRepeat: yes\n");
    }
}

// Unlike the text form, every field of RecordFields appears in each record, empty or not.
void PrintScanJson(const ScanResult& scan, const std::string& path) {
    const std::string& cs = scan.charset;
    Json records = Json::array();
    for (int i = 0; i < scan.count; ++i) {
        const Image& image = scan.images[i];
        Json record = {{"number", i + 1}, {"kind", KindOf(scan.items, image, i)}};
        for (const Field& field : RecordFields(image)) record[field.name] = PageString(field.value, cs);
        // True whenever pTaxable is non-null, including for checkout buttons, which the text form
        // leaves without a taxable line.
        record["taxable"] = image.pTaxable != nullptr;
        Json attributes = Json::array();
        for (size_t a = 0; a < kAttributeSlots; ++a) {
            const char* attribute = image.pAttribute[a];
            if (attribute && *attribute) attributes.push_back(PageString(attribute, cs));
        }
        record["attributes"] = attributes;
        record["noRepeat"] = image.bNoRepeat != 0;
        records.push_back(record);
    }
    Json site = {{"processingURL", PageString(scan.site.pProcessingURL, cs)},
                 {"siteDirectory", PageString(scan.site.pSiteDirectory, cs)},
                 {"merchantID", PageString(scan.site.pMerchantID, cs)}};
    // Both -1 and -2 become null here, so "several" cannot be told apart from "none" in JSON as it
    // can in the text form; recordsCut repeats items.cut.
    PrintJson({{"file", path}, {"charset", cs}, {"site", site},
               {"selected", scan.selected >= 0 ? Json(scan.selected + 1) : Json(nullptr)},
               {"records", records}, {"recordsCut", scan.items.cut}});
}

// A failed stat counts as "not a folder", so a missing path falls through to ReadFile and is
// reported as unreadable.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int RunScan(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--json", "--yes", "--no"}, {"--file"});
    // Usage errors and anything other than exactly one PAGE end with exit code 2.
    if (!args.error.empty() || args.files.size() != 1) {
        Say("scan: " + (args.error.empty() ? std::string("give exactly one PAGE") : args.error));
        return 2;
    }
    InstallPrompt(args);
    const std::string& path = args.files[0];
    SetMessageFile(path);
    // The folder test comes first so ReadFile is never tried on a directory; IsFolder is asked
    // again below only to pick the message.
    std::optional<std::string> page = IsFolder(path) ? std::nullopt : ReadFile(path);
    if (!page) {
        SayAbout(path, IsFolder(path) ? "is a folder; scan reads one page" : "cannot read the page");
        return 2;
    }
    bool insideLink = false;
    // Cleanup works on the page text before GetShoppingImages and ListPageItems, so both see the
    // same text; the engine is given the --file name when there is one, else the path.
    CleanUpHtmlCode(*page, args.Option("--file").value_or(path), insideLink);
    NameValueList variables;
    ScanResult scan;
    scan.images = GetShoppingImages(variables, *page, scan.site, scan.selected, scan.count);
    // An independent walk of the same page whose item indices KindOf reads as if they lined up
    // with the engine's records.
    scan.items = ListPageItems(*page);
    scan.charset = PageCharset(*page);
    if (args.Has("--json")) PrintScanJson(scan, path);
    else PrintText(scan);
    // The warning comes after the listing, and the exit code stays 0 even when records were cut.
    if (scan.items.cut)
        SayAbout(path, "only the first " + std::to_string(kRecordLimit) + " records were read; the page has more");
    return 0;
}

}  // namespace qm::cli
