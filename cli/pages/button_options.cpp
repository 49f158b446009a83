// The item and site options of the button commands, turned into the arguments of the add
// operations.
#include "cli/pages/button_options.h"

#include <cstdio>

#include "platform/text.h"
#include "engine/scan/tag_attributes.h"

namespace qm::cli {

// Options that take no value.
const std::set<std::string> kButtonFlags = {"--form", "--page-block", "--in-place", "--yes", "--no", "--force",
                                            "--replace", "--not-taxable", "--taxable", "--no-repeat"};
// Options that take a value.
const std::set<std::string> kButtonOptions = {
    "--offset", "--picture", "--block", "--service", "--settings", "--url", "--site-directory", "--merchant",
    "--seller", "--id", "--description", "--price", "--qty", "--quantity-method", "--buy-method",
    "--shipping", "--image", "--width", "--height", "--special", "--popup-width", "--popup-height",
    "--target", "--file", "--attribute1", "--attribute2", "--attribute3"};

namespace {

constexpr const char* kDefaultProcessingURL = "http://www.quillmart.com/";

}  // namespace

std::optional<std::string> SiteSettings(const Args& args, bool& hosted, std::string& service) {
    // The service defaults to "hosted" and is lower-cased byte by byte, so "PayPal" matches
    // "paypal".
    service = args.Option("--service").value_or("hosted");
    for (char& c : service) c = ToLowerAscii(c);
    hosted = service == "hosted";
    // --settings is returned as given, before the service name is checked, so it works with any
    // --service.
    if (auto settings = args.Option("--settings")) return *settings;
    std::string seller = args.Option("--seller").value_or("");
    if (hosted)
        return args.Option("--merchant").value_or("") + "|" + args.Option("--url").value_or(kDefaultProcessingURL) +
               "|" + args.Option("--site-directory").value_or("");
    if (service != "paypal" && service != "2checkout" && service != "nochex") {
        std::fprintf(stderr, "quillmart: --service is hosted, paypal, 2checkout or nochex (any case)\n");
        return std::nullopt;
    }
    if (seller.empty()) {
        std::fprintf(stderr, "quillmart: --service %s needs --seller ACCOUNT (or --settings)\n", service.c_str());
        return std::nullopt;
    }
    if (service == "paypal") return "PayPal|" + seller;
    // The seller goes in the fourth field: --seller 123 gives "2Checkout|||123".
    if (service == "2checkout") return "2Checkout|||" + seller;
    return "NOCHEX|" + seller;
}

void FillButtonArguments(ButtonArguments& out, const Args& args, const char* action, const std::string& page,
                         const std::string& selection, const std::string& settings, const char* output) {
    (void)page;
    // An absent option leaves its slot null. Present values are copied into the deque, whose
    // elements stay in place as more are added, so earlier pointers stay valid.
    auto option = [&](const char* name) -> const char* {
        auto value = args.Option(name);
        return value ? out.Keep(*value) : nullptr;
    };
    auto& a = out.a;
    a[0] = action;
    a[1] = out.Keep(selection);
    // The output file name is --file, else the first file argument, else empty.
    a[2] = out.Keep(args.Option("--file").value_or(args.files.empty() ? std::string() : args.files[0]));
    a[3] = out.Keep(args.Option("--url").value_or(kDefaultProcessingURL));
    a[4] = option("--site-directory");
    a[5] = out.Keep(settings);
    a[6] = option("--id");
    a[7] = option("--description");
    // Items are taxable unless --not-taxable is given.
    a[8] = args.Has("--not-taxable") ? "False" : "True";
    a[9] = option("--price");
    for (int i = 0; i < 3; ++i) {
        auto attribute = args.Option("--attribute" + std::to_string(i + 1));
        if (!attribute) continue;
        // "Size|S,M,L" gives title "Size" and options "S,M,L". Without a bar the options are
        // empty, and a missing attribute leaves both slots null.
        size_t bar = attribute->find('|');
        a[10 + 2 * i] = out.Keep(attribute->substr(0, bar));
        a[11 + 2 * i] = out.Keep(bar == std::string::npos ? std::string() : attribute->substr(bar + 1));
    }
    a[16] = option("--shipping");
    std::string source, width, height;
    // Only the first <IMG in the selection is read. Its attributes are scanned from just past the
    // 4 bytes of "<IMG".
    size_t picture = FindNoCase(selection, "<IMG");
    if (picture != std::string::npos)
        ForEachAttribute(selection, picture + 4, [&](std::string_view name, std::string_view value) {
            if (EqualsNoCase(name, "SRC")) source = value;
            else if (EqualsNoCase(name, "WIDTH")) width = value;
            else if (EqualsNoCase(name, "HEIGHT")) height = value;
        });
    // Slot 19 always holds the selection's own SRC. Slots 25 to 27 let --image, --width and
    // --height override the read values.
    a[19] = out.Keep(source);
    a[25] = out.Keep(args.Option("--image").value_or(source));
    a[26] = out.Keep(args.Option("--width").value_or(width));
    a[27] = out.Keep(args.Option("--height").value_or(height));
    // Defaults: buy method ReviewCheckout, quantity method Fixed, no-repeat False, quantity 1.
    a[30] = out.Keep(args.Option("--buy-method").value_or("ReviewCheckout"));
    a[31] = out.Keep(args.Option("--quantity-method").value_or("Fixed"));
    a[32] = args.Has("--no-repeat") ? "True" : "False";
    a[33] = out.Keep(args.Option("--qty").value_or("1"));
    a[34] = option("--popup-width");
    a[35] = option("--popup-height");
    a[36] = option("--special");
    a[37] = output;
    a[39] = option("--target");
}

}  // namespace qm::cli
