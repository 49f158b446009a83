// The audit as one self-contained HTML page: the findings and the inventory as tables that
// sort on a click of their heading and filter by the text typed above them (or given in the
// address as "#q=TEXT", so that a filtered view can be bookmarked).
#include <map>

#include "cli/audit/findings.h"
#include "cli/audit/reports.h"
#include "cli/output/page_text.h"

namespace qm::cli::audit {

namespace {

// Inlined in the head so the report needs no other file. th gets a pointer cursor and a trailing
// glyph to show that headings sort. td.kind, td.where and td.fix match the classes FindingsTable
// writes. .card.ok turns the red left border green for the card shown when there are no findings.
constexpr const char* kStyle = R"(<style>
body{font:14px/1.4 system-ui,sans-serif;margin:24px;color:#222;background:#fafafa}
h1{font-size:22px;margin:0 0 4px}h2{font-size:17px;margin:28px 0 8px}
.meta{color:#555;margin-bottom:16px}
.cards{display:flex;flex-wrap:wrap;gap:10px}
.card{background:#fff;border:1px solid #ddd;border-left:5px solid #c0392b;border-radius:4px;padding:8px 12px;min-width:180px}
.card.ok{border-left-color:#27ae60}.card b{font-size:20px;display:block}
table{border-collapse:collapse;width:100%;background:#fff}
th,td{border:1px solid #ddd;padding:4px 8px;text-align:left;vertical-align:top}
th{background:#eee;cursor:pointer;user-select:none;white-space:nowrap}th:after{content:" \21C5";color:#999}
tr:nth-child(even) td{background:#f7f7f7}
td.kind{white-space:nowrap;font-weight:600;color:#c0392b}
td.where{font-family:monospace;font-size:12px}td.fix{color:#555;font-size:13px}
input.filter{margin:0 0 6px;padding:4px 8px;width:320px}
</style>)";

// sortTable flips data-asc on each click of the same heading. It compares numerically only when
// both cells are exactly the text of a number, so "12" sorts after "9" but "12 s" falls back to
// localeCompare. The sorted rows are appended again in order, which moves them. filterTable hides
// rows whose text lacks the lowercased query. At load, a "#q=" or "&q=" value in the hash is put
// into every filter input, so both tables get the same filter.
constexpr const char* kScript = R"(<script>
function sortTable(th){var table=th.closest('table'),body=table.tBodies[0],col=th.cellIndex;
var asc=th.dataset.asc!=='1';th.dataset.asc=asc?'1':'0';
var rows=Array.from(body.rows);rows.sort(function(a,b){var x=a.cells[col].textContent,y=b.cells[col].textContent;
var nx=parseFloat(x),ny=parseFloat(y);var r=(!isNaN(nx)&&!isNaN(ny)&&String(nx)===x.trim()&&String(ny)===y.trim())?nx-ny:x.localeCompare(y);
return asc?r:-r;});rows.forEach(function(r){body.appendChild(r);});}
function filterTable(input){var table=document.getElementById(input.dataset.table),q=input.value.toLowerCase();
Array.from(table.tBodies[0].rows).forEach(function(r){r.style.display=r.textContent.toLowerCase().indexOf(q)<0?'none':'';});}
document.querySelectorAll('th').forEach(function(th){th.addEventListener('click',function(){sortTable(th);});});
document.querySelectorAll('input.filter').forEach(function(i){i.addEventListener('input',function(){filterTable(i);});
var m=/[#&]q=([^&]*)/.exec(location.hash);if(m){i.value=decodeURIComponent(m[1]);filterTable(i);}});
</script>)";

// Only the four characters that could close an element or a double-quoted attribute are replaced,
// and all other bytes pass as they are. For example, a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Where(const Audit& audit, const Place& place) {
    std::string page = PagePathUtf8(audit, place.page);
    return place.line ? page + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) : page;
}

// Cards follow the order of kFindingKinds, so a kind that is not in that table gets no card. An
// audit with no findings gets a single green card.
std::string Cards(const Audit& audit) {
    std::map<std::string, size_t> perKind;
    for (const Finding& f : audit.findings) ++perKind[f.kind];
    std::string out = "<div class=cards>";
    if (audit.findings.empty()) out += "<div class='card ok'><b>0</b>No findings: nothing to fix</div>";
    for (const FindingKind& kind : kFindingKinds)
        if (perKind.count(kind.key))
            out += "<div class=card><b>" + std::to_string(perKind[kind.key]) + "</b>" + Escape(kind.heading) + "</div>";
    return out + "</div>";
}

// The input's data-table must equal the table's id, because filterTable looks the table up by that
// value.
std::string FindingsTable(const Audit& audit) {
    std::string out = "<h2>Findings (" + std::to_string(audit.findings.size()) + ")</h2>"
                      "<input class=filter data-table=findings placeholder='Filter findings'>"
                      "<table id=findings><thead><tr><th>What</th><th>Problem</th><th>Where (page:line:column)</th>"
                      "<th>What to do</th></tr></thead><tbody>";
    for (const Finding& f : audit.findings) {
        std::string where;
        // Each place is escaped before the <br> join, so the <br> stays markup.
        for (const Place& place : f.places) where += (where.empty() ? "" : "<br>") + Escape(Where(audit, place));
        out += "<tr><td class=kind>" + Escape(KindHeading(f.kind)) + "</td><td>" + Escape(f.message) +
               "</td><td class=where>" + where + "</td><td class=fix>" + Escape(KindRemedy(f.kind)) + "</td></tr>";
    }
    return out + "</tbody></table>";
}

// Line and Column are bare numbers, so the script sorts them numerically. The pointer list below
// must keep the heading order, with b.kind last as the Code column.
std::string InventoryTable(const Audit& audit) {
    std::string out = "<h2>Buttons (" + std::to_string(audit.buttons.size()) + ")</h2>"
                      "<input class=filter data-table=buttons placeholder='Filter buttons'>"
                      "<table id=buttons><thead><tr><th>Page</th><th>Line</th><th>Column</th><th>Service</th><th>Account</th>"
                      "<th>Item</th><th>Description</th><th>Price</th><th>Buy method</th><th>Code</th></tr></thead><tbody>";
    for (const Button& b : audit.buttons) {
        out += "<tr><td class=where>" + Escape(PagePathUtf8(audit, b.place.page)) + "</td><td>" + std::to_string(b.place.line) +
               "</td><td>" + std::to_string(b.place.column) + "</td>";
        for (const std::string* text : {&b.service, &b.account, &b.item, &b.description, &b.price, &b.buyMethod, &b.kind})
            out += "<td>" + Escape(*text) + "</td>";
        out += "</tr>";
    }
    return out + "</tbody></table>";
}

}  // namespace

// The page count is toRead, not pages: audit.pages also holds names that were added only to carry
// a finding.
std::string HtmlReport(const Audit& audit, const SiteDefaults& defaults) {
    std::string site = Escape(DecodeToUtf8(audit.root, "utf-8"));
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=utf-8><title>Shop audit of " + site + "</title>" + kStyle +
                      "</head><body><h1>Shop audit of " + site + "</h1><div class=meta>" +
                      std::to_string(audit.toRead.size()) + " pages, " + std::to_string(audit.buttons.size()) +
                      " buttons; default cart: " +
                      Escape(defaults.service.empty() ? "none set" : defaults.service + " " + defaults.account) + "</div>";
    out += Cards(audit) + FindingsTable(audit) + InventoryTable(audit);
    // The script comes last, so the headings and inputs it binds to already exist when it runs.
    return out + kScript + "</body></html>\n";
}

}  // namespace qm::cli::audit
