// Worker processes: each reads pages one at a time with its own copy of the library and
// sends back what it found; the main process keeps only the inventory.
#pragma once

#include <functional>

#include "cli/audit/audit.h"

namespace qm::cli::audit {

// Audits audit.toRead over `jobs` worker processes and adds their buttons and findings to
// `audit` (pages in any order; the caller sorts). `pageDone` is called for every page read.
// A page whose worker died is reported as a finding.
void RunWorkers(Audit& audit, const SiteDefaults& defaults, unsigned jobs,
                const std::function<void(const std::string&)>& pageDone);

}  // namespace qm::cli::audit
