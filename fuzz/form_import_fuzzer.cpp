// libFuzzer target: importing a foreign form (ConvertFormData) and learning a mapping from it,
// on arbitrary bytes. The first byte picks the mapping; the rest is the form.
#include <string>
#include <string_view>

#include "engine/read/form_import.h"
#include "engine/model/records.h"
#include "fuzz/fuzz_support.h"

// The first byte picks the mapping, so an empty input has nothing to test and returns at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qm;
    if (size == 0) return 0;
    QmSetMessageBoxHook(&fuzz::AnswerYes, nullptr);
    // Six mappings are available. The hand-written one holds duplicate, empty and keyless pairs;
    // for example, a first byte of 9 gives 9 % 6 = 3 and picks it.
    static const std::string_view kMappings[] = {kPayPalTagMapping, kJacTagMapping, kOwnFormMapping,
                                                 "itemID=a&itemID=&=x&&itemQty=q&Action=act",
                                                 kTwoCheckoutTagMapping, kNochexTagMapping};
    const std::string_view form(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Cleared first so that values from an earlier run cannot leak into this one.
    ClearConversionValues();
    WebSite site = EmptyWebSite();
    // Starting selection at -1 lets the check below show that the import itself set it to 0.
    int selection = -1, images = 0;
    std::string special;
    const Image& image = ConvertFormData(form, selection, images, site, {&special, 64}, kMappings[data[0] % 6]);
    fuzz::Require(selection == 0, "form_import", "selection indicator set");
    fuzz::Require(special.size() < 64, "form_import", "special commands fit");
    // The lengths of all attribute slots together must stay within the shared attribute area.
    size_t area = 0;
    for (size_t i = 0; i < kAttributeSlots; ++i) area += fuzz::TextLength(image.pAttribute[i]);
    fuzz::Require(area <= ImportState::kAttributeArea, "form_import", "attributes within their area");
    const char* texts[] = {image.pID, image.pDescription, image.pTaxable, image.pPrice, image.pQty,
                           image.pImageFilename, image.pImageWidth, image.pImageHeight, site.pNonQuillmartCartID};
    // The lengths are discarded; each text is simply read through to its end.
    for (const char* text : texts) fuzz::TextLength(text);

    // Learning from a fixed sample must give either nothing or a mapping that starts with
    // "itemID=".
    std::optional<std::string> learned = LearnCustomTags(form, "itemID=1|itemPrice=2|itemDescription=a b");
    fuzz::Require(!learned || learned->starts_with("itemID="), "form_import", "learned mapping starts with itemID");
    return 0;
}
