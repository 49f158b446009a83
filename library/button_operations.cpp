// The add and checkout operations as the exports call them: records built from the
// arguments, results traced and, for FrontPage, cut to the page body.
#include "library/button_operations.h"

#include <cstring>
#include <optional>

#include "common/caller.h"
#include "platform/trace.h"
#include "engine/write/add_modify.h"
#include "engine/write/button_common.h"
#include "engine/model/button_state.h"
#include "engine/write/page_file.h"
#include "engine/write/page_rewrite.h"
#include "engine/model/records.h"
#include "engine/model/value_sets.h"

namespace qm {

namespace {

// Results shorter than this are traced twice: once inside the summary line and once on their own.
constexpr size_t kShortTrace = 8000;    // results shorter than this are traced on one line too
// For example, settings "ABCDEFGHIJKLMNOPQ|x" give the merchant ID "ABCDEFGHIJKLMNO".
constexpr size_t kMerchantIdLimit = 15; // characters of the settings' first field

// Keeps null arguments printable in traces as "(null)".
const char* Text(const char* text) { return text ? text : "(null)"; }

// Texts built from the arguments; they live for the one operation.
struct ArgumentTexts {
    // The record stores pointers into these strings, so they must live until the engine call
    // returns; each operation keeps them on its own stack.
    std::string attributes[3];
    std::string merchantID;
    std::optional<std::string> specialCommands;
};

// "title|options" when both parts are given, else the empty text.
const char* Attribute(std::string& store, const char* title, const char* options) {
    // Returns empty text unless both parts are Filled. For example, "Size" and "S,M,L" give
    // "Size|S,M,L".
    if (!Filled(title) || !Filled(options)) return kEmptyText;
    store = std::string(title) + "|" + options;
    return store.c_str();
}

// Arguments 6 to 33 of the add operations, into an initialised record.
void StoreItemArguments(Image& image, const char* const* args, ArgumentTexts& texts) {
    // Attribute pairs come from arguments 10/11, 12/13 and 14/15. Arguments 20 to 23 become extra
    // texts 2 to 5, and 24 becomes extra text 1. The fourth attribute slot stays null.
    image.pID = args[6];
    image.pDescription = args[7];
    image.pTaxable = TaxableArgument(args[8]);
    // Only the price has a null replaced by empty text; the other arguments are copied as given,
    // null included.
    image.pPrice = args[9] ? args[9] : kEmptyText;
    for (int i = 0; i < 3; ++i) image.pAttribute[i] = Attribute(texts.attributes[i], args[10 + 2 * i], args[11 + 2 * i]);
    image.pAttribute[3] = nullptr;
    image.pShippingAmount = args[16];
    image.pShippingMeasure = args[17];
    image.pMaxQtyDigits = args[18];
    image.pButtonFilename = args[19];
    image.pExtraText2 = args[20];
    image.pExtraText3 = args[21];
    image.pExtraText4 = args[22];
    image.pExtraText5 = args[23];
    image.pExtraText1 = args[24];
    image.pImageFilename = args[25];
    image.pImageWidth = args[26];
    image.pImageHeight = args[27];
    image.pExtraText6 = args[28];
    image.pExtraText7 = args[29];
    image.pAddToOrderMethod = args[30];
    image.pQuantityMethod = args[31];
    // Only the exact text "True" sets no-repeat.
    image.bNoRepeat = args[32] && std::strcmp(args[32], "True") == 0;
    image.pQty = args[33];
}

void TraceResult(const char* operation, const std::string& result) {
    if (result.size() < kShortTrace) WriteTraceF("%s result %s.", operation, result.c_str());
    WriteTraceF("HTML code after processing (%s):", operation);
    WriteTrace(result);
}

// FrontPage receives the page without its header.
std::string ForHost(std::string result) {
    // Every caller other than FrontPage gets the result unchanged.
    if (Caller().code != FRONT_PAGE) return result;
    result = RemoveHeader(result);
    WriteTrace("HTML code after RemoveHeader:");
    WriteTrace(result);
    return result;
}

}  // namespace

// "False" and "0" become null. Any other text, and null, are passed on unchanged.
const char* TaxableArgument(const char* taxable) {
    if (taxable && (std::strcmp(taxable, "False") == 0 || std::strcmp(taxable, "0") == 0)) return nullptr;
    return taxable;
}

// Traces every argument first. Special commands are cleaned from argument 36, and pop-up sizes
// come from 34 and 35 with their defaults. A failed operation gives empty text.
std::string AddModifyFromArguments(const char* const args[kAddModifyArguments]) {
    for (int i = 0; i < kAddModifyArguments; ++i)
        WriteTraceF("library-add BstrAddModifyShopping, argument %d %s.", i, Text(args[i]));
    ArgumentTexts texts;
    texts.specialCommands = CleanSpecialCommands(args[36]);

    Image image{};
    InitImage(image);
    image.nType = IMAGE_UNCLASSIFIED;
    StoreItemArguments(image, args, texts);
    image.nPopupWidth = PopupSize(args[34], kDefaultPopupWidth);
    image.nPopupHeight = PopupSize(args[35], kDefaultPopupHeight);
    // No cleaned commands leaves the field as empty text.
    image.pSpecialCommands = texts.specialCommands ? texts.specialCommands->c_str() : kEmptyText;
    image.pReviewCheckoutTarget = args[39];
    image.pReserved[0][0] = nullptr;
    image.pReserved[1][0] = nullptr;

    // Argument 5 is the site settings; the merchant ID stays empty except for "BuyQuillmart".
    WebSite site{args[3], args[4], kEmptyText, args[5], UNDEFINED_CART, kEmptyText};
    if (View(args[0]) == "BuyQuillmart" && args[5]) {
        std::string_view first = args[5];
        // The ID is the text before the first '|', or all of it when there is none, cut to 15
        // characters.
        first = first.substr(0, first.find('|')).substr(0, kMerchantIdLimit);
        texts.merchantID.assign(first);
        site.pMerchantID = texts.merchantID.c_str();
    }
    const char* html = args[1] ? args[1] : kEmptyText;
    std::optional<std::string> result =
        AddModifyShopping(args[0], html, args[2], site, image, args[37], args[38]);
    std::string text = result.value_or(std::string());
    TraceResult("BstrAddModifyShopping", text);
    return ForHost(std::move(text));
}

std::string AddShoppingFromArguments(const char* const args[kAddShoppingArguments]) {
    for (int i = 0; i < kAddShoppingArguments; ++i)
        WriteTraceF("library-add BstrAddShopping, argument %d %s.", i, Text(args[i]));
    ArgumentTexts texts;
    Image image{};
    InitImage(image);
    StoreItemArguments(image, args, texts);
    // Unlike add/modify, argument 5 goes into the merchant ID slot and the settings slot stays
    // empty.
    WebSite site{args[3], args[4], args[5], kEmptyText, UNDEFINED_CART, kEmptyText};
    std::string text = AddShopping(args[0], args[1], args[2], site, image).value_or(std::string());
    TraceResult("BstrAddShopping", text);
    return ForHost(std::move(text));
}

std::string CheckoutSelection(const char* html, const char* htmlFilename, const char* processingURL,
                              const char* siteDirectory, const char* siteSettings,
                              const char* reviewCheckoutTarget, const char* action) {
    WriteTraceF("library-add checkout, action %s, pProcessingURL %s, SiteDirectory %s, pSiteSettings %s.",
                Text(action), Text(processingURL), Text(siteDirectory), Text(siteSettings));
    // The site settings fill both the merchant ID and the settings slots.
    WebSite site{processingURL, siteDirectory, siteSettings, siteSettings, UNDEFINED_CART, kEmptyText};
    Image image{};
    InitImage(image);
    image.pReviewCheckoutTarget = reviewCheckoutTarget;
    // Runs as add/modify with "Hypertext" as the next argument and null as the last.
    std::optional<std::string> result = AddModifyShopping(action, html ? html : kEmptyText, htmlFilename,
                                                          site, image, "Hypertext", nullptr);
    std::string text = result.value_or(std::string());
    TraceResult("BstrHypertextCheckout", text);
    return ForHost(std::move(text));
}

std::string CheckoutPage(const char* page, const char* htmlFilename, const char* processingURL,
                         const char* siteDirectory, const char* merchantID) {
    WebSite site{processingURL, siteDirectory, merchantID, kEmptyText, UNDEFINED_CART, kEmptyText};
    Image image{};
    InitImage(image);
    // The action is always "Checkout".
    std::string text = AddShopping("Checkout", page, htmlFilename, site, image).value_or(std::string());
    TraceResult("BstrCheckout", text);
    return ForHost(std::move(text));
}

// Null site or values are replaced by an empty site and a freshly initialised record. The result
// is kept in the shared button state, so the returned pointer stays valid until the next call
// overwrites it. Null when the operation gave no result.
const char* AddShoppingForHost(const char* action, const char* page, const char* htmlFilename,
                               const WebSite* site, const Image* values) {
    ButtonState& state = Buttons();
    WebSite emptySite = EmptyWebSite();
    Image initial{};
    InitImage(initial);
    std::optional<std::string> result = AddShopping(action, page, htmlFilename, site ? *site : emptySite,
                                                    values ? *values : initial);
    if (!result) return nullptr;
    state.addShoppingResult = std::move(*result);
    return state.addShoppingResult.c_str();
}

// Commands that are not Filled clear the default. The merchant ID is only traced, and the result
// is always 1.
int SetDefaultSpecialCommands(const char* merchantID, const char* commands) {
    WriteTraceF("library-add SetSpecialCommands, pMerchantID %s.", Text(merchantID));
    ButtonState& state = Buttons();
    if (Filled(commands)) state.defaultSpecialCommands = commands;
    else state.defaultSpecialCommands.reset();
    return 1;
}

}  // namespace qm
