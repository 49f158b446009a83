// The page check of the library as a finding, and the site's default settings it checks
// against.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/audit/button_reader.h"
#include "cli/audit/page_audit.h"

namespace qm::cli::audit {

// The defaults from a site-settings string, or from the settings store when none is given.
SiteDefaults DefaultsFromSettings(const std::string& settings);
SiteDefaults DefaultsFromStore();

// Whether a hosted-cart link agrees with the default merchant, processing URL and site
// directory as the page check compares them (texts only when both are set).
bool AgreesWithDefaults(const ReadButton& button, int32_t cart, const SiteDefaults& defaults);

// Whether the page check can only agree with a page whose buttons all agree with the defaults
// and that has no selection markers or page-level blocks (the caller's walk knows): a hosted
// default and no other cart's domain anywhere (the check's button-type walk looks at the whole
// page). The audit then spares the check.
bool CheckCanOnlyAgree(std::string_view page, const SiteDefaults& defaults);

// Runs the library's page check; a question or "CLEANUP" becomes a finding at the page's
// first button (the check names no place).
void CheckPage(std::string_view page, const PageInput& input, const SiteDefaults& defaults, PageReport& report);

}  // namespace qm::cli::audit
