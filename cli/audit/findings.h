// The findings that span the whole site, and the order the reports list findings in.
#pragma once

#include "cli/audit/audit.h"

namespace qm::cli::audit {

// One item identifier with different prices or descriptions; buttons for another service,
// merchant or account than the site's default. The inventory must be sorted.
void AddSiteFindings(Audit& audit, const SiteDefaults& defaults);

// Sorts the inventory by page and place; the findings by kind (in kFindingKinds order), then
// page and place.
void SortInventory(Audit& audit);
void SortFindings(Audit& audit);

// The heading of a finding kind, and what to do about it.
const char* KindHeading(const std::string& kind);
const char* KindRemedy(const std::string& kind);

}  // namespace qm::cli::audit
