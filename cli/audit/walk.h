// Walking the site's folder for its pages.
#pragma once

#include "cli/audit/audit.h"

namespace qm::cli::audit {

// Whether `name` ends in a page extension (.htm, .html, .shtml, .php, .asp, .cfm, any case).
bool IsPageName(const std::string& name);

// Fills audit.pages and audit.toRead with every page under audit.root (names sorted within a
// folder) and adds findings for links that loop or lead out of the site, folders that cannot
// be read and awkward names. Symbolic links are followed only to targets inside the site.
// False when the root itself is not a readable folder.
bool WalkSite(Audit& audit);

}  // namespace qm::cli::audit
