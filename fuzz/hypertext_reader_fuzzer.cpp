// libFuzzer target: reading a block back (GetHypertextData), its exchange record and the
// button-type answer, on arbitrary bytes. The first byte sets the special-commands buffer size
// (times 8) and picks the action; the rest is the block.
#include <string>
#include <string_view>

#include "engine/read/exchange_record.h"
#include "engine/read/hypertext_reader.h"
#include "engine/model/records.h"
#include "fuzz/fuzz_support.h"

// Runs one input through block reading, record writing and button typing, aborting through Require
// when a result breaks what callers rely on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qm;
    // The first byte sets buffer size and action, so an empty input has nothing to read.
    if (size == 0) return 0;
    // The hook answers yes to yes/no boxes and OK otherwise, so no message box waits for a person.
    QmSetMessageBoxHook(&fuzz::AnswerYes, nullptr);
    static const char* kActions[] = {"BuyQuillmart", "BuyPayPal", "Checkout", "TechSupport", "Other"};
    // Example: first byte 3 gives a 24-byte buffer and action "TechSupport" (3 % 5 = 3); byte 0
    // gives a zero-size buffer.
    const size_t specialSize = static_cast<size_t>(data[0]) * 8;
    const char* action = kActions[data[0] % 5];
    const std::string_view block(reinterpret_cast<const char*>(data) + 1, size - 1);

    WebSite site = EmptyWebSite();
    int selection = 0, images = 0;
    std::string special;
    const Image& image = GetHypertextData(block, selection, images, site, {&special, specialSize});
    fuzz::Require(selection == 0, "hypertext_reader", "selection indicator set");
    fuzz::Require(images >= 0, "hypertext_reader", "image count");
    // The +1 counts the terminating NUL that must also fit the buffer.
    fuzz::Require(special.empty() || special.size() + 1 <= specialSize, "hypertext_reader", "special commands fit");
    const char* texts[] = {image.pID, image.pDescription, image.pTaxable, image.pPrice, image.pShippingAmount,
                           image.pShippingMeasure, image.pMaxQtyDigits, image.pQty, image.pAddToOrderMethod,
                           image.pQuantityMethod, image.pReviewCheckoutTarget, site.pProcessingURL,
                           site.pSiteDirectory, site.pMerchantID, site.pNonQuillmartCartID};
    for (const char* text : texts) fuzz::TextLength(text);
    for (size_t i = 0; i < kAttributeSlots; ++i) fuzz::TextLength(image.pAttribute[i]);

    std::string record = GetHypertextRecord(block, {&special, specialSize}, action, "&Default=1");
    fuzz::Require(!record.empty(), "hypertext_reader", "record written");
    std::string type = DetermineButtonType(block, "paypal");
    // Requiring under 32 leaves room for the NUL in that buffer.
    fuzz::Require(type.size() < 32, "hypertext_reader", "button type fits its 32-byte buffer");
    return 0;
}
