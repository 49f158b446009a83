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

// The buttons the last conversion left as they were: "file: button at byte N left as it was:
// why", one line each (also written to the trace).
std::vector<std::string>& ConversionReport();

// Whether converting `page` would change any button (the walk of ConvertHtmlFile, nothing
// written): the check asks to convert only then.
bool PageWouldConvert(std::string_view page, const RegistryData& defaults, const char* siteSettings);

// The part of a page between its head and the end of its body, without blank-only lines.
std::string ExtractPageBody(std::string_view page);

// The page's file name without a leading "file:///".
std::string PagePath(const char* fileName);
// Backups: the "Original" folder copy (".bak" when that exists) and the clean-up pair.
// Each is written whole or not at all; failures are ignored; each returns the path written, or empty.
std::string WriteOriginalBackup(const std::string& pagePath, std::string_view text);
std::string WriteCleanUpBackup(const std::string& pagePath, std::string_view text);

}  // namespace qm
