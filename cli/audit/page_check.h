// The page check of the library as a finding, and the site's default settings it checks
// against.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/audit/page_audit.h"

namespace qm::cli::audit {

// The defaults from a site-settings string, or from the settings store when none is given.
SiteDefaults DefaultsFromSettings(const std::string& settings);
SiteDefaults DefaultsFromStore();

// Runs the library's page check; a question or "CLEANUP" becomes a finding at the page's
// first button (the check names no place).
void CheckPage(std::string_view page, const PageInput& input, const SiteDefaults& defaults, PageReport& report);

}  // namespace qm::cli::audit
