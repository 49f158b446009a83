// The findings about one button on its own.
#include "cli/audit/button_checks.h"

#include <sys/stat.h>

#include <cctype>

#include "engine/scan/tag_attributes.h"
#include "platform/text.h"

namespace qm::cli::audit {

namespace {

// The value of attribute `name` of the tag whose word ends at `pos`.
std::string_view Attribute(std::string_view text, size_t pos, std::string_view name) {
    std::string_view found;
    bool seen = false;
    // The match ignores case and the first matching attribute wins. An absent attribute gives the
    // same empty view as an empty value.
    ForEachAttribute(text, pos, [&](std::string_view key, std::string_view value) {
        if (!seen && EqualsNoCase(key, name)) { found = value; seen = true; }
    });
    return found;
}

// "%20" and the other %XX escapes of a local address decoded.
std::string DecodePercent(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the '%'. For "%20" at the start of a 3-character text, 2 < 3
        // holds, but a trailing "%2" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // The two hex digits are parsed in base 16 and become one byte.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsRemote(std::string_view source) {
    // An empty source counts as remote, so an IMG without SRC never yields a missing picture.
    return source.find("://") != std::string_view::npos || source.starts_with("//") ||
           StartsWithNoCase(source, 0, "data:") || StartsWithNoCase(source, 0, "javascript:") || source.empty();
}

// Whether a picture file exists; answers are remembered, since a site names few pictures on
// many pages.
bool PictureFound(const std::string& path, PictureCache& known) {
    auto found = known.find(path);
    if (found != known.end()) return found->second;
    struct stat info {};
    // Only a regular file counts, so a folder with the picture's name reads as missing.
    bool exists = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    // Once the cache holds kPictureCacheLimit entries, new answers are not stored and those paths
    // are checked again with stat each time.
    if (known.size() < kPictureCacheLimit) known.emplace(path, exists);
    return exists;
}

}  // namespace

// For example, "9.95" gives 3 digits and 1 dot and is true. "." and "" have no digits and are
// false, and "5." ends in a dot and is false. The digit test runs first, so back() is never
// reached on an empty price.
bool IsPrice(std::string_view price) {
    size_t digits = 0, dots = 0;
    for (char c : price) {
        if (c == '.') ++dots;
        else if (c >= '0' && c <= '9') ++digits;
        else return false;
    }
    return digits > 0 && dots <= 1 && price.back() != '.';
}

std::vector<NamedImage> BlockImages(std::string_view block) {
    std::vector<NamedImage> images;
    // at + 4 marks where the "<IMG" word ends, which is the position Attribute expects, and the
    // next search resumes past that word.
    for (size_t at = FindNoCase(block, "<IMG"); at != std::string_view::npos; at = FindNoCase(block, "<IMG", at + 4))
        if (std::string_view source = Attribute(block, at + 4, "src"); !IsRemote(source))
            images.push_back({at, std::string(source)});
    for (size_t at = FindNoCase(block, "<INPUT"); at != std::string_view::npos; at = FindNoCase(block, "<INPUT", at + 6)) {
        // Only inputs whose TYPE is image, in any case, name a picture.
        if (!EqualsNoCase(Attribute(block, at + 6, "type"), "image")) continue;
        if (std::string_view source = Attribute(block, at + 6, "src"); !IsRemote(source))
            images.push_back({at, std::string(source)});
    }
    return images;
}

bool ImageExists(const std::string& root, const std::string& pageFolder, const std::string& source,
                 PictureCache& known) {
    // The query and fragment are cut off before decoding, so "a%20b.gif?x=1" becomes "a b.gif".
    std::string local = DecodePercent(source.substr(0, source.find_first_of("?#")));
    // An address that is only a query or fragment, such as "?x", names no file and is taken as
    // present.
    if (local.empty()) return true;
    // A leading '/' is taken from the site root; anything else is relative to the page's folder.
    // For example, root "site", folder "shop" and "img/b.gif" give "site/shop/img/b.gif".
    std::string path = local.front() == '/' ? root + local
                                            : root + "/" + (pageFolder.empty() ? "" : pageFolder + "/") + local;
    return PictureFound(path, known);
}

std::string_view LinkAddress(std::string_view block) {
    // Offset 2 is the end of "<A". A block of two characters or fewer yields an empty address.
    return block.size() > 2 ? Attribute(block, 2, "href") : std::string_view{};
}

bool PostsNowhere(std::string_view form) {
    // Offset 5 is the end of "<FORM".
    std::string_view action = Attribute(form, 5, "action");
    if (action != "#") return false;
    size_t tagEnd = form.find('>');
    std::string_view tag = form.substr(0, tagEnd);
    // onsubmit is looked for only in the opening tag, while onclick counts anywhere in the form.
    return FindNoCase(tag, "onsubmit") == std::string_view::npos &&
           FindNoCase(form, "onclick") == std::string_view::npos;
}

}  // namespace qm::cli::audit
