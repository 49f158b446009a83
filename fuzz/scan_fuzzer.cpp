// libFuzzer target: page clean-up and page scan on arbitrary bytes.
//
// The first byte picks the mode (bit 0: answer "no" to questions; bit 1: the caller is the
// browser, whose page file holds the same bytes); the rest is the page. Beyond the sanitizers,
// the target checks what callers rely on: the clean-up never lengthens a page it does not
// rebuild, the counts stay in range and every record text is readable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "common/caller.h"
#include "engine/scan/cleanup.h"
#include "engine/scan/scan.h"
#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace {

struct FuzzAnswers {
    bool answerNo = false;
};

int AnswerAtOnce(void* context, uint32_t, const char*, const char*, uint32_t style) {
    auto* answers = static_cast<FuzzAnswers*>(context);
    uint32_t buttons = style & 0xF;
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return answers->answerNo ? IDNO : IDYES;
    return IDOK;
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "scan_fuzzer: broken invariant: %s\n", what);
    std::abort();
}

// Touches every byte of a record text so that a dangling pointer shows under the sanitizer.
size_t TextLength(const char* text) { return text ? std::strlen(text) : 0; }

void CheckRecords(const Image* images, int nImages, int nSelected, const WebSite& site) {
    Require(images != nullptr, "records returned");
    Require(nImages >= 0 && nImages <= MAX_IMAGES, "record count in range");
    Require(nSelected == -1 || nSelected == -2 || (nSelected >= 0 && nSelected < nImages),
            "selected record in range");
    for (int i = 0; i < nImages; ++i) {
        const Image& image = images[i];
        const char* texts[] = {image.pOrigTag, image.pFollowingText, image.pButtonFilename,
                               image.pButtonWidth, image.pButtonHeight, image.pID,
                               image.pDescription, image.pTaxable, image.pPrice,
                               image.pShippingAmount, image.pShippingMeasure, image.pMaxQtyDigits,
                               image.pQty, image.pAddToOrderMethod, image.pQuantityMethod};
        for (const char* text : texts) TextLength(text);
        for (size_t a = 0; a < sizeof image.pAttribute / sizeof *image.pAttribute; ++a) TextLength(image.pAttribute[a]);
        Require(TextLength(image.pOrigTag) < qm::ScanState::kTagStoreSize, "tag within the store");
    }
    Require(TextLength(site.pProcessingURL) <= qm::ScanState::kWebSiteTextLimit, "processing URL cut");
    Require(TextLength(site.pSiteDirectory) <= qm::ScanState::kWebSiteTextLimit, "site directory cut");
    Require(TextLength(site.pMerchantID) <= qm::ScanState::kWebSiteTextLimit, "merchant ID cut");
}

void Scan(std::string_view page) {
    qm::NameValueList variables;
    WebSite site{};
    int nSelected = 0, nImages = 0;
    const Image* images = qm::GetShoppingImages(variables, page, site, nSelected, nImages);
    CheckRecords(images, nImages, nSelected, site);
}

// The browser mode's page file, one per fuzzing process.
const std::string& PageFilePath() {
    static const std::string path = [] {
        std::atexit([] { std::remove(PageFilePath().c_str()); });
        return "/tmp/qm-scan-fuzzer-" + std::to_string(getpid()) + ".htm";
    }();
    return path;
}

void WritePageFile(std::string_view page) {
    if (std::FILE* file = std::fopen(PageFilePath().c_str(), "wb")) {
        std::fwrite(page.data(), 1, page.size(), file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static FuzzAnswers answers;
    answers.answerNo = (data[0] & 1) != 0;
    const bool browser = (data[0] & 2) != 0;
    QmSetMessageBoxHook(&AnswerAtOnce, &answers);
    qm::ResetCaller();
    qm::ResetPatterns();  // page variables go to a pool that otherwise lives for good
    qm::Caller().code = browser ? INTERNET_EXPLORER : CALLING_PROGRAM_NOT_DEFINED;

    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    Scan(input);

    std::string page(input);
    if (browser) WritePageFile(input);
    bool imageInsideLink = true;
    qm::CleanUpHtmlCode(page, browser ? std::string_view(PageFilePath()) : std::string_view(),
                        imageInsideLink);
    if (!browser) Require(page.size() <= input.size(), "clean-up never lengthens the page");
    Scan(page);
    return 0;
}
