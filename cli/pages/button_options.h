// The item and site options of the button commands, turned into the arguments of the add
// operations.
#pragma once

#include <array>
#include <deque>
#include <set>
#include <string>

#include "cli/core/args.h"
#include "library/button_operations.h"

namespace qm::cli {

extern const std::set<std::string> kButtonFlags;
extern const std::set<std::string> kButtonOptions;

// The arguments of BstrAddModifyShopping for `action`, with texts kept alive by the object.
struct ButtonArguments {
    std::array<const char*, kAddModifyArguments> a{};
    std::deque<std::string> texts;
    const char* Keep(std::string text) { return texts.emplace_back(std::move(text)).c_str(); }
};

// The site-settings string for the service option (or --settings as given); empty with a
// message when a payment service has no --seller. `service` is the option in lower case.
std::optional<std::string> SiteSettings(const Args& args, bool& hosted, std::string& service);

// Fills the arguments from the options; `selection` gives the picture when --image is absent.
void FillButtonArguments(ButtonArguments& out, const Args& args, const char* action, const std::string& page,
                         const std::string& selection, const std::string& settings, const char* output);

}  // namespace qm::cli
