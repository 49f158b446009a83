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
    std::string processingURL, siteDirectory;  // of a hosted default
};

struct Audit {
    std::string root;                 // SITE as given
    std::vector<std::string> pages;   // paths relative to SITE that places name, in walk order
    std::vector<uint32_t> toRead;     // the pages to read (indices into `pages`)
    std::vector<Button> buttons;      // the inventory
    std::vector<Finding> findings;
    size_t pagesRead = 0;
};

// The kinds of findings, in the order the reports list them, with a heading and what to do.
struct FindingKind {
    const char* key;
    const char* heading;
    const char* remedy;
};
inline constexpr FindingKind kFindingKinds[] = {
    {"unreadable", "Pages that cannot be read", "Give the file read permission, or remove it"},
    {"binary", "Binary files with a page name", "Rename or remove the file"},
    {"nul-bytes", "Pages holding NUL bytes", "Remove the NUL bytes (an editor may not show them)"},
    {"too-large", "Pages too large to audit", "Split the page, or check it alone"},
    {"link-loop", "Symbolic links that loop", "Remove the link"},
    {"link-outside", "Symbolic links out of the site (not followed)", "Copy the target into the site, or remove the link"},
    {"awkward-name", "File names with blanks or invalid UTF-8", "Rename the page to letters, digits, '-' and '_'"},
    {"item-conflict", "One item with different prices or descriptions", "Give every button of the item the same values"},
    {"other-cart", "Buttons for another merchant, account or service", "Convert the pages to the default cart ('quillmart convert')"},
    {"old-code", "Older button code the conversion would rewrite", "Convert the page ('quillmart convert')"},
    {"check", "Pages the check would flag", "Answer the check's question in the editor, or convert the page"},
    {"no-item", "Cart buttons without an item identifier", "Give the button an item identifier"},
    {"bad-price", "Prices that are not a number", "Write the price as digits and one point, e.g. 9.95"},
    {"long-link", "Links longer than browsers accept", "Shorten the description or make the button a form"},
    {"private-escapes", "Payment links with the hosted cart's escapes", "Write the button again for its payment service"},
    {"dead-form", "Forms posting to \"#\" with nothing to catch them", "Give the form the cart's address as its ACTION"},
    {"commented", "Buttons inside HTML comments", "Delete the old button, or take it out of the comment"},
    {"missing-image", "Pictures missing under the site", "Upload the picture, or correct its name"},
    {"reader-message", "Messages of the button reader", "Look at the button's code"},
};

// "page:line:column" (or just the page for line 0), for the text report.
std::string PlaceText(const Audit& audit, const Place& place);

}  // namespace qm::cli::audit
