// quillmart audit: every button of every page of a site, and what is wrong with them.
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "cli/core/args.h"
#include "cli/audit/audit.h"
#include "cli/audit/findings.h"
#include "cli/audit/page_check.h"
#include "cli/audit/reports.h"
#include "cli/audit/walk.h"
#include "cli/audit/workers.h"
#include "cli/commands.h"
#include "cli/files/safe_write.h"
#include "cli/output/messages.h"
#include "cli/output/progress.h"

namespace qm::cli {

namespace {

int Usage(const std::string& why) {
    Say("audit: " + why + " (usage: quillmart audit SITE [--settings SETTINGS] [--json] [--html REPORT.html] [--jobs N])");
    return 2;
}

// --jobs: a whole number from 1, else every core.
bool Jobs(const Args& args, unsigned& jobs) {
    // hardware_concurrency may return 0, and max turns that into one job.
    jobs = std::max(1u, std::thread::hardware_concurrency());
    auto given = args.Option("--jobs");
    if (!given) return true;
    // Four digits at most keeps stoul far from overflow. "0" passes this check but fails jobs >=
    // 1.
    if (given->empty() || given->size() > 4 || given->find_first_not_of("0123456789") != std::string::npos) return false;
    jobs = static_cast<unsigned>(std::stoul(*given));
    return jobs >= 1;
}

bool WriteReport(const std::string& path, const std::string& html) {
    // WriteWhole returns an empty string on success, or otherwise the reason it failed.
    std::string failed = WriteWhole(path, html);
    if (failed.empty()) return true;
    SayAbout(path, "the report cannot be written: " + failed);
    return false;
}

}  // namespace

int RunAudit(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--json"}, {"--settings", "--html", "--jobs"});
    unsigned jobs = 0;
    // A parse error is reported before the file count, since parsing stops at the first bad word.
    if (!args.error.empty()) return Usage(args.error);
    if (args.files.size() != 1) return Usage("give exactly one SITE folder");
    if (!Jobs(args, jobs)) return Usage("--jobs needs a number from 1");
    audit::Audit audit;
    audit.root = args.files[0];
    while (audit.root.size() > 1 && audit.root.back() == '/') audit.root.pop_back();
    if (!audit::WalkSite(audit)) return Usage("cannot read the folder " + audit.root);
    // --settings takes precedence over the settings store.
    const audit::SiteDefaults defaults = args.Option("--settings") ? audit::DefaultsFromSettings(*args.Option("--settings"))
                                                                    : audit::DefaultsFromStore();
    {
        // The braces end progress's lifetime before any report goes to stdout.
        Progress progress(audit.toRead.size());
        // The callback runs for each page read, and it counts pagesRead as well as advancing the
        // progress display.
        audit::RunWorkers(audit, defaults, jobs, [&](const std::string& page) { progress.Step(page); ++audit.pagesRead; });
    }
    audit::SortInventory(audit);
    // Site findings are added after the inventory is sorted and before the findings are sorted, so
    // they take their place in the sorted order.
    audit::AddSiteFindings(audit, defaults);
    audit::SortFindings(audit);
    const std::string report = args.Has("--json") ? audit::JsonReport(audit, defaults) : audit::TextReport(audit, defaults);
    std::fwrite(report.data(), 1, report.size(), stdout);
    if (auto html = args.Option("--html"); html && !WriteReport(*html, audit::HtmlReport(audit, defaults))) return 2;
    // The exit code is 0 with no findings and 1 with findings; usage and report-writing errors
    // return 2 earlier.
    return audit.findings.empty() ? 0 : 1;
}

}  // namespace qm::cli
