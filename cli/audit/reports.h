// The audit's three reports: a summary for the terminal, one JSON document, one
// self-contained HTML page.
#pragma once

#include <string>

#include "cli/audit/audit.h"

namespace qm::cli::audit {

std::string TextReport(const Audit& audit, const SiteDefaults& defaults);
std::string JsonReport(const Audit& audit, const SiteDefaults& defaults);
std::string HtmlReport(const Audit& audit, const SiteDefaults& defaults);

// A page's path as UTF-8 (bytes that are not UTF-8 become U+FFFD).
std::string PagePathUtf8(const Audit& audit, uint32_t page);

// Buttons per service, in the order of first appearance in the sorted inventory.
std::vector<std::pair<std::string, size_t>> ServiceCounts(const Audit& audit);

}  // namespace qm::cli::audit
