// The records a worker sends over its pipe: one line each, fields split by the unit
// separator (texts never hold it, nor line breaks).
#pragma once

#include <string>
#include <string_view>

#include "cli/audit/audit.h"
#include "cli/audit/page_audit.h"

namespace qm::cli::audit {

// Appends a page's report and its "done" record to `out`.
void EncodePage(uint32_t page, const PageReport& report, std::string& out);

// Reads one line; a button or finding is added to `audit`. Returns the page of a "done"
// record, or -1.
int64_t DecodeLine(std::string_view line, Audit& audit);

}  // namespace qm::cli::audit
