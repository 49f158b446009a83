// The terminal summary: the findings first, grouped by kind, then the counts.
#include <algorithm>
#include <map>

#include "cli/audit/findings.h"
#include "cli/audit/reports.h"
#include "cli/output/page_text.h"

namespace qm::cli::audit {

// `page` must be an index into audit.pages, as every Place and Button holds.
std::string PagePathUtf8(const Audit& audit, uint32_t page) { return DecodeToUtf8(audit.pages[page], "utf-8"); }

// A linear search keeps the order in which each service is first seen: services a, b, a give
// [(a,2),(b,1)]. Buttons with an empty service are counted under "".
std::vector<std::pair<std::string, size_t>> ServiceCounts(const Audit& audit) {
    std::vector<std::pair<std::string, size_t>> counts;
    for (const Button& button : audit.buttons) {
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == button.service; });
        if (found == counts.end()) counts.push_back({button.service, 1});
        else ++found->second;
    }
    return counts;
}

namespace {

// A single place goes on the message's line. Several places go one per indented line under it. A
// finding with no places prints only its message.
void FindingLines(const Audit& audit, const Finding& finding, std::string& out) {
    if (finding.places.size() == 1) {
        out += "  " + PlaceText(audit, finding.places[0]) + ": " + finding.message + "\n";
        return;
    }
    out += "  " + finding.message + "\n";
    for (const Place& place : finding.places) out += "    " + PlaceText(audit, place) + "\n";
}

std::string Counts(const Audit& audit, const SiteDefaults& defaults) {
    std::string out = "pages: " + std::to_string(audit.toRead.size()) + " (read: " + std::to_string(audit.pagesRead) + ")\n";
    out += "buttons: " + std::to_string(audit.buttons.size());
    std::string services;
    for (const auto& [service, count] : ServiceCounts(audit))
        services += (services.empty() ? "" : ", ") + service + " " + std::to_string(count);
    out += services.empty() ? "\n" : " (" + services + ")\n";
    out += "default cart: " + (defaults.service.empty() ? std::string("none set (no --settings, nothing stored)")
                                                        : defaults.service + (defaults.account.empty() ? "" : " \"" + defaults.account + "\"")) + "\n";
    out += "findings: " + std::to_string(audit.findings.size()) + "\n";
    return out;
}

}  // namespace

// A heading is written wherever the kind differs from the previous finding's, with that kind's
// total over the whole audit. The grouping therefore relies on findings of one kind being
// adjacent.
std::string TextReport(const Audit& audit, const SiteDefaults& defaults) {
    std::string out;
    std::map<std::string, size_t> perKind;
    for (const Finding& finding : audit.findings) ++perKind[finding.kind];
    const std::string* kind = nullptr;
    for (const Finding& finding : audit.findings) {
        // The pointer into audit.findings stays valid because the vector is not changed during
        // this loop.
        if (!kind || *kind != finding.kind) {
            out += std::string(out.empty() ? "" : "\n") + KindHeading(finding.kind) + " (" +
                   std::to_string(perKind[finding.kind]) + "):\n";
            kind = &finding.kind;
        }
        FindingLines(audit, finding, out);
    }
    // The blank line separates the last group from the counts.
    out += audit.findings.empty() ? "No findings.\n" : "\n";
    return out + Counts(audit, defaults);
}

}  // namespace qm::cli::audit
