// Reading button code back: one selected block (a link or a form) into a button record and
// the site record, with the cart service recognised from the domains in it.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "quillmart/utility.h"

namespace qm {

// The reader's library-wide buffers; the record's texts point into them until the next read.
struct ReaderState {
    std::string copy;                // working copy of the block, cut and decoded in place
    Image image{};
    std::string identifier;          // "PayPal|account", "2Checkout|...", "NOCHEX|..."
    std::deque<std::string> texts;   // rewritten attribute texts
};

ReaderState& Reader();
void ResetReader();

// Where the extra pairs of a link go: appended as "&key=value" while the text stays shorter
// than `size` - 1 (the size of the caller's buffer, terminator included).
struct SpecialCommandsBuffer {
    std::string* text = nullptr;
    size_t size = 0;
};

// Reads one block. `selection` is -1 until the block has been scanned, then 0; `imageCount`
// counts the pictures (and a text link of a recognised cart as one). `site` is reset and
// filled. Messages: two carts in one block, JAC or CCNOW code.
Image& GetHypertextData(std::string_view block, int& selection, int& imageCount, WebSite& site,
                        SpecialCommandsBuffer special = {});

// One pair of the hosted cart's code (a link's query pair or a hidden input of its form) into
// the record and the site record. `value` must outlive the record; rewritten attribute texts
// go to `texts`. Pairs without a field of their own go to `special`.
void ApplyHostedPair(Image& image, std::deque<std::string>& texts, WebSite& site,
                     SpecialCommandsBuffer special, const char* key, const char* value);

// The payment-service readers: parse the query of the link that begins at `start` (bounded by
// `end`, both inside one writable NUL-terminated text), fill the record's fields and return
// the account found (a pointer into the text), or nullptr.
const char* GetPayPalHypertextData(char* start, char* end, Image& image);
const char* Get2CheckoutHypertextData(char* start, char* end, Image& image);
const char* GetNochexHypertextData(char* start, char* end, Image& image);

// The cart named by the domains of `text` from `from`: the search ends at a "?" (the query is
// not searched) and the first payment or foreign cart is kept against later ones, which show
// "ERROR Data for two shopping carts in file..." when `warn`. With `lastWins` the whole text is
// searched and the last hit wins, without messages.
int32_t RecognizeCart(std::string_view text, size_t from, bool lastWins, bool warn);

// The first "</A>" (any case) at or after `from`, found from the "<" bytes; npos when none.
size_t FindLinkEnd(std::string_view text, size_t from);

}  // namespace qm
