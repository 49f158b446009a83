// libFuzzer target: the marker repair (RepairCartMarkers) on arbitrary bytes. It only removes
// text, reports a code exactly when it corrected something, and leaves a sound page as it was.
#include <string>
#include <string_view>

#include "engine/page/page_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qm;
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    MarkerRepair repair = RepairCartMarkers(page);
    fuzz::Require(repair.page.size() <= page.size(), "repair_markers", "repair never lengthens the page");
    fuzz::Require(repair.corrected == (repair.lastCode != 0), "repair_markers", "code reported with corrections");
    fuzz::Require(repair.corrected || repair.page == page, "repair_markers", "an untouched page is unchanged");
    return 0;
}
