// Telling buttons from other cart links and forms.
#include "cli/pages/button_reading.h"

#include "cli/pages/record_values.h"
#include "engine/model/records.h"
#include "engine/read/exchange_record.h"
#include "engine/read/form_import.h"
#include "engine/read/hypertext_reader.h"
#include "platform/text.h"

namespace qm::cli {

namespace {

// A block counts as a checkout when it holds "Checkout", "ReviewOrder" or "cmd=_cart" anywhere, in
// any case.
bool NamesCheckout(std::string_view block) {
    return FindNoCase(block, "Checkout") != std::string_view::npos ||
           FindNoCase(block, "ReviewOrder") != std::string_view::npos ||
           FindNoCase(block, "cmd=_cart") != std::string_view::npos;
}

}  // namespace

std::optional<ReadButton> ClassifyButton(std::string_view block, std::string record, bool form) {
    // A form's cart is first taken as the form import finds it; the general recognition is the
    // fallback for forms and the only way for links.
    int32_t cart = form ? FormCart(block) : UNDEFINED_CART;
    if (cart == UNDEFINED_CART) cart = RecognizeCart(block, 0, true, false);
    if (cart == UNDEFINED_CART) return std::nullopt;
    std::vector<std::string> values = RecordValues(record);
    // An item: an identifier, or (as many payment-service buttons carry no item number) a
    // description with a price.
    auto has = [&](size_t index) { return values.size() > index && !values[index].empty(); };
    // An empty record is no error record, but then no value is present, so it names no item.
    bool item = (values.empty() || !values[0].starts_with("ERROR_")) &&
                (has(kIdValue) || (has(kDescriptionValue) && has(kPriceValue)));
    // The checkout words are looked for only when the block names no item.
    bool checkout = !item && NamesCheckout(block);
    if (!item && !checkout) return std::nullopt;
    return ReadButton{cart, checkout, std::move(record)};
}

bool IsLinkButton(std::string_view link) {
    // Links with no recognised cart are refused before their record is read back.
    if (RecognizeCart(link, 0, true, false) == UNDEFINED_CART) return false;
    std::string special;
    return ClassifyButton(link, GetHypertextRecord(link, {&special, 1000}, "BuyQuillmart", nullptr), false).has_value();
}

}  // namespace qm::cli
