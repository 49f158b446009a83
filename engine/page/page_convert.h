// Whole-page conversion of buttons into link code for the default cart, the clean-up of
// broken cart markers, the body of a page for FrontPage, and the backups both keep.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/model/records.h"

namespace qm {

// Converts every button of `page`: old cart blocks and cart forms are imported (with the
// mapping for `pageCart`) and links that name a cart are read; each is written again as link
// code for the default cart. `output` receives the page. Returns whether it converted.
// Width and height are decimal text (absent: 550 and 500).
bool ConvertHtmlFile(std::string_view page, const char* fileName, const RegistryData& defaults,
                     const char* siteSettings, int32_t pageCart, const char* popupWidth,
                     const char* popupHeight, std::string& output);

// BstrConvertToHypertext: checks the settings, keeps the page in the "Original" folder and
// converts it; FrontPage gets the body only. `keepBackup` false leaves the backup to the caller
// (the command-line tool, which writes nothing unless asked to).
std::string ConvertToHypertext(std::string_view page, const char* fileName, const char* siteSettings,
                               bool keepBackup = true);

// BstrCleanUpData: repairs markers, keeps ".bak"/".orig" backups and offers the support
// submission; FrontPage gets the body only. `keepBackup` as for ConvertToHypertext.
std::string CleanUpData(std::string_view page, const char* fileName, bool keepBackup = true);

// A button the conversion left as it was: its file, where it starts (byte offset), the start
// of its tag and why it was left.
struct LeftButton {
    std::string file;
    size_t at = 0;
    std::string tag;
    std::string why;
    // "file: button at byte N left as it was: why" (the trace's line).
    std::string Line() const;
};

// The conversion's state: the buttons the last ConvertToHypertext left as they were.
struct ConversionState {
    std::vector<LeftButton> left;
};

ConversionState& Conversions();

// The first button converting `page` would change (the walk of ConvertHtmlFile, nothing
// written): its cart (UNDEFINED_CART when the conversion would change nothing) and whether it
// is a form. The check asks to convert only when there is one.
struct ConvertibleButton {
    int32_t cart = UNDEFINED_CART;
    bool form = false;
};
ConvertibleButton FirstConvertible(std::string_view page, const RegistryData& defaults, const char* siteSettings);

// The part of a page between its head and the end of its body, without blank-only lines.
std::string ExtractPageBody(std::string_view page);

// The page's file name without a leading "file:///".
std::string PagePath(const char* fileName);
// Backups: the "Original" folder copy (".bak" when that exists) and the clean-up pair.
// Each is written whole or not at all; failures are ignored; each returns the path written, or empty.
std::string WriteOriginalBackup(const std::string& pagePath, std::string_view text);
std::string WriteCleanUpBackup(const std::string& pagePath, std::string_view text);

}  // namespace qm
