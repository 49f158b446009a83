// The audit as one JSON document (nlohmann-json).
#include <nlohmann/json.hpp>

#include "cli/audit/findings.h"
#include "cli/audit/reports.h"
#include "cli/output/page_text.h"

namespace qm::cli::audit {

namespace {

nlohmann::ordered_json PlaceJson(const Audit& audit, const Place& place) {
    return {{"page", PagePathUtf8(audit, place.page)}, {"line", place.line}, {"column", place.column}};
}

// update() appends the button's fields after the place keys, so each button is one flat object.
nlohmann::ordered_json ButtonJson(const Audit& audit, const Button& b) {
    nlohmann::ordered_json json = PlaceJson(audit, b.place);
    json.update({{"kind", b.kind}, {"service", b.service}, {"account", b.account}, {"item", b.item},
                 {"description", b.description}, {"price", b.price}, {"buyMethod", b.buyMethod}});
    return json;
}

// The heading and remedy are looked up per kind, so a reader of the JSON needs no table of kinds.
nlohmann::ordered_json FindingJson(const Audit& audit, const Finding& f) {
    nlohmann::ordered_json places = nlohmann::ordered_json::array();
    for (const Place& place : f.places) places.push_back(PlaceJson(audit, place));
    return {{"kind", f.kind}, {"heading", KindHeading(f.kind)}, {"message", f.message},
            {"remedy", KindRemedy(f.kind)}, {"places", places}};
}

}  // namespace

std::string JsonReport(const Audit& audit, const SiteDefaults& defaults) {
    nlohmann::ordered_json json;
    json["site"] = DecodeToUtf8(audit.root, "utf-8");
    json["defaults"] = {{"service", defaults.service}, {"account", defaults.account}};
    json["pages"] = audit.toRead.size();
    json["pagesRead"] = audit.pagesRead;
    nlohmann::ordered_json services = nlohmann::ordered_json::object();
    // Services keep their first-appearance order. With no buttons this stays an empty object
    // rather than null.
    for (const auto& [service, count] : ServiceCounts(audit)) services[service] = count;
    json["services"] = services;
    json["findings"] = nlohmann::ordered_json::array();
    for (const Finding& f : audit.findings) json["findings"].push_back(FindingJson(audit, f));
    json["buttons"] = nlohmann::ordered_json::array();
    for (const Button& b : audit.buttons) json["buttons"].push_back(ButtonJson(audit, b));
    // dump indents one space per level. The replace handler turns invalid UTF-8 in any string into
    // U+FFFD instead of throwing.
    return json.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace qm::cli::audit
