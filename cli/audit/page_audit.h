// Auditing one page: its buttons for the inventory and the findings on that page alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/audit/audit.h"
#include "cli/audit/button_checks.h"

namespace qm::cli::audit {

// Pages above this size are reported, not read: a worker holds one page at a time.
inline constexpr size_t kPageSizeLimit = 32u << 20;

struct PageReport {
    std::vector<Button> buttons;
    std::vector<Finding> findings;
};

struct PageInput {
    std::string root;       // the site's folder
    std::string relative;   // the page's path under it
    uint32_t index = 0;     // the page's index in Audit::pages
};

// What a worker keeps from page to page.
struct WorkerState {
    PictureCache pictures;
};

// Reads the page file and audits it; never changes a file.
PageReport AuditPage(const PageInput& input, const SiteDefaults& defaults, WorkerState& state);

// Audits page text already read (the walk over links, forms, blocks and comments, the
// checks of each button and the page check).
void AuditPageText(std::string_view page, const PageInput& input, const SiteDefaults& defaults,
                   WorkerState& state, PageReport& report);

}  // namespace qm::cli::audit
