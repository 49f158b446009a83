// The findings that span the whole site, and the order of the reports.
#include "cli/audit/findings.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace qm::cli::audit {

namespace {

// A value and the places that use it, for the message of an item conflict.
std::string ListValues(const std::map<std::string, size_t>& values, const char* what) {
    // Values appear in the map's sorted order. For example, prices {"10.00":1, "9.99":2} give
    // `prices "10.00" (1x), "9.99" (2x)`.
    std::string text;
    for (const auto& [value, count] : values)
        text += (text.empty() ? "" : ", ") + ("\"" + value + "\"") + " (" + std::to_string(count) + "x)";
    return std::string(what) + " " + text;
}

void ItemConflicts(Audit& audit) {
    // The keys are views into the buttons' item strings, so audit.buttons must stay unchanged
    // while this runs; new findings go only to audit.findings.
    std::unordered_map<std::string_view, std::vector<const Button*>> items;
    std::vector<std::string_view> order;  // items in inventory order, for a stable report
    for (const Button& button : audit.buttons) {
        if (button.item.empty()) continue;
        auto& buttons = items[button.item];
        // Each item enters `order` once, when it gets its first button. The sort below then orders
        // the items by their text.
        if (buttons.empty()) order.push_back(button.item);
        buttons.push_back(&button);
    }
    std::sort(order.begin(), order.end());
    std::vector<Finding> found;
    for (std::string_view item : order) {
        const std::vector<const Button*>& buttons = items[item];
        // An item used by only one button cannot conflict.
        if (buttons.size() < 2) continue;
        std::map<std::string, size_t> prices, descriptions;
        std::vector<Place> places;
        for (const Button* button : buttons) {
            ++prices[button->price];
            ++descriptions[button->description];
            places.push_back(button->place);
        }
        const std::string name = "item \"" + std::string(item) + "\": ";
        // One item can yield two findings, one for prices and one for descriptions, each listing
        // all of the item's places.
        if (prices.size() > 1) found.push_back({"item-conflict", name + ListValues(prices, "prices"), places});
        if (descriptions.size() > 1) found.push_back({"item-conflict", name + ListValues(descriptions, "descriptions"), places});
    }
    for (Finding& finding : found) audit.findings.push_back(std::move(finding));
}

// When the site has no default service nothing is compared and no finding is made.
void OtherCarts(Audit& audit, const SiteDefaults& defaults) {
    if (defaults.service.empty()) return;
    std::map<std::pair<std::string, std::string>, std::vector<Place>> others;
    for (const Button& button : audit.buttons) {
        bool otherService = button.service != defaults.service;
        // An account differs only when both sides are known. A button or a default without an
        // account matches on service alone.
        bool otherAccount = !button.account.empty() && !defaults.account.empty() && button.account != defaults.account;
        // Buttons are grouped by service and account, so each different cart or account gives one
        // finding with all of its places.
        if (otherService || otherAccount) others[{button.service, button.account}].push_back(button.place);
    }
    const std::string expected = defaults.service + (defaults.account.empty() ? "" : " \"" + defaults.account + "\"");
    for (auto& [key, places] : others) {
        std::string uses = key.first + (key.second.empty() ? "" : " \"" + key.second + "\"");
        audit.findings.push_back({"other-cart", "buttons for " + uses + "; the site's default is " + expected, std::move(places)});
    }
}

// The rank is the kind's position in kFindingKinds. An unknown kind gets the count of known kinds,
// which places it after every known kind.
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
    ItemConflicts(audit);
    OtherCarts(audit, defaults);
}

const char* KindHeading(const std::string& kind) {
    for (const FindingKind& known : kFindingKinds)
        if (kind == known.key) return known.heading;
    // Kinds that are not listed are reported under a common heading and have no remedy.
    return "Other findings";
}

const char* KindRemedy(const std::string& kind) {
    for (const FindingKind& known : kFindingKinds)
        if (kind == known.key) return known.remedy;
    return "";
}

namespace {

// Pages are numbered in walk order, which is sorted by name within each folder.
bool Before(const Place& a, const Place& b) {
    return std::tie(a.page, a.line, a.column) < std::tie(b.page, b.line, b.column);
}

}  // namespace

void SortInventory(Audit& audit) {
    // Sorted through an index, so that each button moves once.
    std::vector<uint32_t> order(audit.buttons.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return Before(audit.buttons[a].place, audit.buttons[b].place); });
    std::vector<Button> sorted;
    sorted.reserve(order.size());
    // Each button is moved, not copied, into its new position exactly once.
    for (uint32_t i : order) sorted.push_back(std::move(audit.buttons[i]));
    audit.buttons = std::move(sorted);
}

void SortFindings(Audit& audit) {
    // The places inside each finding are sorted first, because the comparison below orders
    // findings by their first place.
    for (Finding& finding : audit.findings) std::sort(finding.places.begin(), finding.places.end(), Before);
    std::stable_sort(audit.findings.begin(), audit.findings.end(), [&](const Finding& a, const Finding& b) {
        size_t ra = KindRank(a.kind), rb = KindRank(b.kind);
        if (ra != rb) return ra < rb;
        // A finding without places goes after one with places. Two findings without places compare
        // equal, so the stable sort keeps their order.
        if (a.places.empty() || b.places.empty()) return !a.places.empty() && b.places.empty();
        return Before(a.places[0], b.places[0]);
    });
}

std::string PlaceText(const Audit& audit, const Place& place) {
    const std::string& page = audit.pages[place.page];
    if (!place.line) return page;
    return page + ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
}

}  // namespace qm::cli::audit
