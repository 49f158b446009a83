// The page scanner: button records, the selected record and the site settings of a page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/model/text_store.h"
#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace qm {

// Everything one scan hands out; the next scan replaces it.
struct ScanState {
    static constexpr size_t kTagStoreSize = 64512;     // bytes for the records' tag texts
    static constexpr size_t kWebSiteTextLimit = 128;   // longer site texts are cut
    static constexpr size_t kSelectionTextLimit = 511; // selection text kept for messages
    static constexpr size_t kSourceLimit = 1024;       // SRC values this long are ignored

    std::vector<Image> images;        // MAX_IMAGES records
    int nImages = 0;
    int nSelected = -1;               // -1 none selected, -2 several
    size_t tagStoreUsed = 0;
    bool outOfMemory = false;         // the tag store filled and the scan stopped
    TextStore texts;                  // the values the records point to
    std::string processingURL, siteDirectory, merchantID;
    std::string selectionText;
};

ScanState& Scans();
void ResetScans();

// Scans `page` into button records and fills `site` (processing URL, site directory and
// merchant identifier; settings and account empty, cart type 0). "<!!SpecialSet:" lines set
// page variables; plain pictures take "DefaultTaxable" from them. Returns the records.
Image* GetShoppingImages(NameValueList& pageVariables, std::string_view page, WebSite& site,
                         int& nSelected, int& nImages);

}  // namespace qm
