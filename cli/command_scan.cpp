// quillmart scan: what the engine finds in a page.
#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/prompt.h"
#include "engine/scan/cleanup.h"
#include "engine/model/records.h"
#include "engine/scan/scan.h"
#include "pattern/name_value_list.h"

namespace qm::cli {

namespace {

// Lists what the engine finds in one page. RunScan reads the page and passes it through
// CleanUpHtmlCode with the --file name, the path by default. GetShoppingImages then fills the site
// settings, the selected index and the record count, and returns the records. PrintText and
// PrintJson show the same data: TypeName names each record's type, with unknown types shown as
// "unclassified"; SelectionText renders the selection; and RecordFields gives the fields in the
// order both outputs use.
const char* TypeName(int type) {
    switch (type) {
        case IMAGE_PLAIN: return "picture";
        case IMAGE_ADD_ITEM: return "add";
        case IMAGE_REVIEW_ORDER: return "checkout";
        default: return "unclassified";
    }
}

// -1 means no selection, -2 more than one, and any other value is a record index; 3 gives "#3".
std::string SelectionText(int selected) {
    if (selected == -1) return "none";
    if (selected == -2) return "several";
    return "#" + std::to_string(selected);
}

struct Field { const char* name; const char* value; };

// One list drives both outputs, so their field names and order always match.
std::vector<Field> RecordFields(const Image& image) {
    return {{"tag", image.pOrigTag},          {"src", image.pButtonFilename},
            {"width", image.pButtonWidth},     {"height", image.pButtonHeight},
            {"id", image.pID},                 {"description", image.pDescription},
            {"taxable", image.pTaxable},       {"price", image.pPrice},
            {"shipping", image.pShippingAmount}, {"shippingMeasure", image.pShippingMeasure},
            {"maxQtyDigits", image.pMaxQtyDigits}, {"qty", image.pQty},
            {"quantityMethod", image.pQuantityMethod}, {"buyMethod", image.pAddToOrderMethod},
            {"followingText", image.pFollowingText}};
}

void PrintText(const WebSite& site, const Image* images, int count, int selected) {
    std::printf("site: processing URL \"%s\", site directory \"%s\", merchant ID \"%s\"\n",
                site.pProcessingURL, site.pSiteDirectory, site.pMerchantID);
    std::printf("records: %d, selected: %s\n", count, SelectionText(selected).c_str());
    for (int i = 0; i < count; ++i) {
        const Image& image = images[i];
        std::printf("#%d %s%s\n", i, TypeName(image.nType), i == selected ? " (selected)" : "");
        for (const Field& field : RecordFields(image))
            if (field.value && *field.value) std::printf("    %s: %s\n", field.name, field.value);
        // A null pTaxable is skipped by the loop above, so it is shown here as "no".
        if (!image.pTaxable) std::printf("    taxable: no\n");
        for (size_t a = 0; a < kAttributeSlots; ++a) {
            const char* attribute = image.pAttribute[a];  // by index: the record is packed
            if (attribute && *attribute) std::printf("    attribute: %s\n", attribute);
        }
        if (image.bNoRepeat) std::printf("    noRepeat: yes\n");
    }
}

void PrintJson(const WebSite& site, const Image* images, int count, int selected) {
    std::printf("{\"site\":{\"processingURL\":%s,\"siteDirectory\":%s,\"merchantID\":%s},",
                JsonText(site.pProcessingURL).c_str(), JsonText(site.pSiteDirectory).c_str(),
                JsonText(site.pMerchantID).c_str());
    std::printf("\"selected\":%d,\"records\":[", selected);
    for (int i = 0; i < count; ++i) {
        const Image& image = images[i];
        // A comma goes before every record but the first, so the array stays valid JSON.
        std::printf("%s{\"type\":\"%s\"", i ? "," : "", TypeName(image.nType));
        for (const Field& field : RecordFields(image))
            std::printf(",\"%s\":%s", field.name, JsonText(field.value).c_str());
        std::printf(",\"attributes\":[");
        // Empty slots are skipped, so the first attribute printed may not be slot 0; first decides
        // whether a comma is needed.
        bool first = true;
        for (size_t a = 0; a < kAttributeSlots; ++a) {
            const char* attribute = image.pAttribute[a];
            if (!attribute || !*attribute) continue;
            std::printf("%s%s", first ? "" : ",", JsonText(attribute).c_str());
            first = false;
        }
        std::printf("],\"noRepeat\":%s}", image.bNoRepeat ? "true" : "false");
    }
    std::printf("]}\n");
}

}  // namespace

int RunScan(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--json", "--yes", "--no"}, {"--file"});
    if (!args.error.empty() || args.files.size() != 1) {
        std::fprintf(stderr, "quillmart scan: %s\n",
                     args.error.empty() ? "give exactly one PAGE" : args.error.c_str());
        return 2;
    }
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    const std::string& path = args.files[0];
    std::optional<std::string> page = ReadFile(path);
    if (!page) {
        std::fprintf(stderr, "quillmart scan: cannot read %s\n", path.c_str());
        return 2;
    }
    bool insideLink = false;
    // CleanUpHtmlCode runs on the page before GetShoppingImages reads it; insideLink is not read
    // afterwards.
    CleanUpHtmlCode(*page, args.Option("--file").value_or(path), insideLink);
    NameValueList variables;
    WebSite site{};
    // These start as no selection and no records.
    int selected = -1, count = 0;
    const Image* images = GetShoppingImages(variables, *page, site, selected, count);
    if (args.Has("--json"))
        PrintJson(site, images, count, selected);
    else
        PrintText(site, images, count, selected);
    return 0;
}

}  // namespace qm::cli
