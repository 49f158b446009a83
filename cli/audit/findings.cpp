// The findings that span the whole site, and the order of the reports.
#include "cli/audit/findings.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace qm::cli::audit {

namespace {

// A value and the places that use it, for the message of an item conflict.
std::string ListValues(const std::map<std::string, size_t>& values, const char* what) {
    std::string text;
    for (const auto& [value, count] : values)
        text += (text.empty() ? "" : ", ") + ("\"" + value + "\"") + " (" + std::to_string(count) + "x)";
    return std::string(what) + " " + text;
}

void ItemConflicts(Audit& audit) {
    std::map<std::string, std::vector<const Button*>> items;
    for (const Button& button : audit.buttons)
        if (!button.item.empty()) items[button.item].push_back(&button);
    for (const auto& [item, buttons] : items) {
        std::map<std::string, size_t> prices, descriptions;
        std::vector<Place> places;
        for (const Button* button : buttons) {
            ++prices[button->price];
            ++descriptions[button->description];
            places.push_back(button->place);
        }
        if (prices.size() > 1)
            audit.findings.push_back({"item-conflict", "item \"" + item + "\": " + ListValues(prices, "prices"), places});
        if (descriptions.size() > 1)
            audit.findings.push_back({"item-conflict", "item \"" + item + "\": " + ListValues(descriptions, "descriptions"), places});
    }
}

void OtherCarts(Audit& audit, const SiteDefaults& defaults) {
    if (defaults.service.empty()) return;
    std::map<std::pair<std::string, std::string>, std::vector<Place>> others;
    for (const Button& button : audit.buttons) {
        bool otherService = button.service != defaults.service;
        bool otherAccount = !button.account.empty() && !defaults.account.empty() && button.account != defaults.account;
        if (otherService || otherAccount) others[{button.service, button.account}].push_back(button.place);
    }
    const std::string expected = defaults.service + (defaults.account.empty() ? "" : " \"" + defaults.account + "\"");
    for (auto& [key, places] : others) {
        std::string uses = key.first + (key.second.empty() ? "" : " \"" + key.second + "\"");
        audit.findings.push_back({"other-cart", "buttons for " + uses + "; the site's default is " + expected, std::move(places)});
    }
}

size_t KindRank(const std::string& kind) {
    size_t rank = 0;
    for (const FindingKind& known : kFindingKinds) {
        if (kind == known.key) return rank;
        ++rank;
    }
    return rank;
}

}  // namespace

void AddSiteFindings(Audit& audit, const SiteDefaults& defaults) {
    SortAudit(audit);
    ItemConflicts(audit);
    OtherCarts(audit, defaults);
}

const char* KindHeading(const std::string& kind) {
    for (const FindingKind& known : kFindingKinds)
        if (kind == known.key) return known.heading;
    return "Other findings";
}

const char* KindRemedy(const std::string& kind) {
    for (const FindingKind& known : kFindingKinds)
        if (kind == known.key) return known.remedy;
    return "";
}

void SortAudit(Audit& audit) {
    // Pages are numbered in walk order, which is sorted by name within each folder.
    const auto key = [](const Place& p) { return std::tie(p.page, p.line, p.column); };
    const auto byPlace = [&](const Place& a, const Place& b) { return key(a) < key(b); };
    std::sort(audit.buttons.begin(), audit.buttons.end(),
              [&](const Button& a, const Button& b) { return byPlace(a.place, b.place); });
    for (Finding& finding : audit.findings) std::sort(finding.places.begin(), finding.places.end(), byPlace);
    std::stable_sort(audit.findings.begin(), audit.findings.end(), [&](const Finding& a, const Finding& b) {
        size_t ra = KindRank(a.kind), rb = KindRank(b.kind);
        if (ra != rb) return ra < rb;
        if (a.places.empty() || b.places.empty()) return !a.places.empty() && b.places.empty();
        return byPlace(a.places[0], b.places[0]);
    });
}

std::string PlaceText(const Audit& audit, const Place& place) {
    const std::string& page = audit.pages[place.page];
    if (!place.line) return page;
    return page + ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
}

}  // namespace qm::cli::audit
