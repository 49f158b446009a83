// The findings about one button on its own: no item, a bad price, an over-long link, the
// hosted cart's escapes in a payment link, a form posting nowhere, missing pictures.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/audit/audit.h"
#include "cli/audit/button_reader.h"

namespace qm::cli::audit {

// Browsers accept web addresses up to this many characters.
inline constexpr size_t kUrlLengthLimit = 1024;

// Which picture files exist, as far as a worker has looked (at most kPictureCacheLimit).
using PictureCache = std::unordered_map<std::string, bool>;
inline constexpr size_t kPictureCacheLimit = 100000;

// Where the button stands and how to turn block offsets into places.
struct ButtonSite {
    std::string_view block;
    bool form = false;
    const std::string* pageFolder = nullptr;  // the page's folder under the site ("" at the top)
    const std::string* root = nullptr;        // the site's folder
    PictureCache* pictures = nullptr;
    bool pageScripts = false;  // the page runs scripts, which may catch a form's submission
};

// Whether a price is a plain decimal number ("12", "9.95", ".5").
bool IsPrice(std::string_view price);

// Adds the button's own findings; `placeAt` turns an offset inside the block into a place.
template <typename PlaceAt>
void CheckButton(const ButtonSite& site, const ReadButton& button, PlaceAt placeAt, std::vector<Finding>& out);

// The image names of a block (IMG SRC and image inputs) with their offsets in the block.
struct NamedImage {
    size_t offset;
    std::string source;
};
std::vector<NamedImage> BlockImages(std::string_view block);
// Whether a picture named in a page of `pageFolder` exists under the site (addresses of other
// sites are taken as present).
bool ImageExists(const std::string& root, const std::string& pageFolder, const std::string& source,
                 PictureCache& known);
// The URL of a link block's HREF, or empty.
std::string_view LinkAddress(std::string_view block);
// Whether a form posts to "#" with neither an ONSUBMIT handler nor a script on its controls
// (a script of the page may still catch it: the caller asks that).
bool PostsNowhere(std::string_view form);

template <typename PlaceAt>
void CheckButton(const ButtonSite& site, const ReadButton& button, PlaceAt placeAt, std::vector<Finding>& out) {
    const Place here = placeAt(0);
    if (button.item.empty() && !button.checkout)
        out.push_back({"no-item", std::string(site.form ? "form" : "link") + " without an item identifier", {here}});
    if (!button.price.empty() && !IsPrice(button.price))
        out.push_back({"bad-price", "price \"" + button.price + "\" is not a number", {here}});
    if (!site.form) {
        std::string_view address = LinkAddress(site.block);
        if (address.size() > kUrlLengthLimit)
            out.push_back({"long-link", "link of " + std::to_string(address.size()) + " characters (browsers accept " +
                                            std::to_string(kUrlLengthLimit) + ")", {here}});
        if (button.cart >= 2 && button.cart <= 4 &&
            (address.find("0x22") != std::string_view::npos || address.find("0x23") != std::string_view::npos ||
             address.find("0x3D") != std::string_view::npos || address.find("\\x27") != std::string_view::npos))
            out.push_back({"private-escapes", "the payment service will not decode 0x22, 0x23, 0x3D or \\x27", {here}});
    } else if (!site.pageScripts && PostsNowhere(site.block)) {
        out.push_back({"dead-form", "form posts to \"#\" and no script on the page handles it", {here}});
    }
    for (const NamedImage& image : BlockImages(site.block))
        if (!ImageExists(*site.root, *site.pageFolder, image.source, *site.pictures))
            out.push_back({"missing-image", "\"" + image.source + "\" is not in the site", {placeAt(image.offset)}});
}

}  // namespace qm::cli::audit
