// Generated test pages of a given size: the mix of markup the page scanner meets on shop sites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::bench {

// A page of exactly `size` bytes (at least a small frame), the same for the same size and seed:
// mixed-case tags, text with entities, tables, pictures inside links, plain pictures, foreign
// forms of 10 to 20 hidden inputs, cart blocks ("<QuillmartShopCart,ID,text>" with a FORM, the
// hidden inputs itemID, itemPrice, MerchantID, SiteDirectory and an INPUT TYPE=IMAGE), comments,
// scripts with '<' in their code, and one selection ("<QM-SELECTED>" … "</QM-SELECTED>") around
// a picture in the middle of the page, standing where `selection` says.
enum class SelectionPlace {
    kPlainPicture,       // nothing for the clean-up to change
    kPictureInLink,      // the clean-up asks and, answered yes, removes the link
    kPictureInCartBlock, // the clean-up moves it in front of the block
    kPictureInForm,      // the clean-up moves it in front of the form
};
std::string GeneratePage(size_t size, uint64_t seed = 1,
                         SelectionPlace selection = SelectionPlace::kPlainPicture);

}  // namespace qm::bench
