// The whole-site audit: what a worker reports for each page, the findings and the inventory
// the reports are made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::cli::audit {

// Where something stands: a page (index into Audit::pages) and its line and column, from 1
// (column in bytes). Line 0 means the page as a whole.
struct Place {
    uint32_t page = 0;
    uint32_t line = 0;
    uint32_t column = 0;
};

// One button of the inventory. Texts are UTF-8 (decoded by the page's character set).
struct Button {
    Place place;
    std::string kind;     // "link", "form" or "block" (an older page-level block)
    std::string service;  // "Quillmart", "PayPal", "2Checkout", "NOCHEX", ...
    std::string account;  // hosted-cart merchant identifier or payment account
    std::string item, description, price, buyMethod;
};

// One finding: its kind (a key of kFindingKinds), what is wrong and every place it concerns.
struct Finding {
    std::string kind;
    std::string message;
    std::vector<Place> places;
};

// The site's default cart, from --settings or the settings store.
struct SiteDefaults {
    std::string settings;  // the site-settings string handed to the page check ("" none)
    std::string service;   // display name of the default cart ("" when unknown)
    std::string account;   // merchant identifier or payment account ("" when not set)
};

struct Audit {
    std::string root;                 // SITE as given
    std::vector<std::string> pages;   // paths relative to SITE that places name, in walk order
    std::vector<uint32_t> toRead;     // the pages to read (indices into `pages`)
    std::vector<Button> buttons;      // the inventory
    std::vector<Finding> findings;
    size_t pagesRead = 0;
};

// The kinds of findings, in the order the reports list them, with a heading for people.
struct FindingKind {
    const char* key;
    const char* heading;
};
inline constexpr FindingKind kFindingKinds[] = {
    {"unreadable", "Pages that cannot be read"},
    {"binary", "Binary files with a page name"},
    {"too-large", "Pages too large to audit"},
    {"link-loop", "Symbolic links that loop"},
    {"link-outside", "Symbolic links out of the site (not followed)"},
    {"awkward-name", "File names with blanks or invalid UTF-8"},
    {"item-conflict", "One item with different prices or descriptions"},
    {"other-cart", "Buttons for another merchant, account or service"},
    {"old-code", "Older button code the conversion would rewrite"},
    {"check", "Pages the check would flag"},
    {"no-item", "Cart buttons without an item identifier"},
    {"bad-price", "Prices that are not a number"},
    {"long-link", "Links longer than browsers accept"},
    {"private-escapes", "Payment links with the hosted cart's escapes"},
    {"dead-form", "Forms posting to \"#\" with nothing to catch them"},
    {"commented", "Buttons inside HTML comments"},
    {"missing-image", "Pictures missing under the site"},
    {"reader-message", "Messages of the button reader"},
};

// "page:line:column" (or just the page for line 0), for the text report.
std::string PlaceText(const Audit& audit, const Place& place);

}  // namespace qm::cli::audit
