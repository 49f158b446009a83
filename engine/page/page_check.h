// Page checks: whether a page agrees with the site's default settings (the answer the host
// turns into a question), and the repair pass over selection markers and cart block tags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The settings a page was last fully checked against.
struct RememberedSettings {
    int32_t cart = 0;
    std::optional<std::string> account, processingURL, siteDirectory, merchantID, buyMethod,
        quantityMethod, popUpWidth, popUpHeight;
};

struct CheckState {
    static constexpr size_t kAnswerSize = 512;  // the answer buffer, terminator included
    static constexpr size_t kLinkLimit = 2000;  // characters of one link that are read
    std::optional<std::string> rememberedFile;
    RememberedSettings remembered;
    std::string firstMerchant;
};

CheckState& Checks();
void ResetChecks();

// The result of the marker repair: the repaired copy, whether anything was corrected and the
// code of the last correction (1 doubled selection start, 2 selection end without start,
// 3 unmatched block start or picture outside its block, 4 block without form, 5 block end
// without start).
struct MarkerRepair {
    std::string page;
    bool corrected = false;
    int lastCode = 0;
};

MarkerRepair RepairCartMarkers(std::string_view page);

// "Success", "CLEANUP", a CONVERT_... question or "MerchantID=..." for `page` checked against
// the site-settings string. Fills the page settings (PageWebSite) from the first cart link.
std::string CheckData(std::string_view page, const char* fileName, const char* siteSettings,
                      const char* selectedBlock);

}  // namespace qm
