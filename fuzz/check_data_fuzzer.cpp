// libFuzzer target: the page check (BstrCheckData's engine) on arbitrary bytes. The input is
// "settings NUL selected-block NUL page"; missing parts are absent. Each run starts from a
// fresh remembered check.
#include <string>
#include <string_view>

#include "common/caller.h"
#include "engine/read/exchange_record.h"
#include "engine/page/page_check.h"
#include "fuzz/fuzz_support.h"
#include "pattern/name_value_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qm;
    QmSetMessageBoxHook(&fuzz::AnswerYes, nullptr);
    ResetChecks();
    ResetCaller();
    ResetPatterns();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t first = input.find('\0');
    std::string settings(input.substr(0, first));
    std::string block, page;
    if (first != std::string_view::npos) {
        std::string_view rest = input.substr(first + 1);
        size_t second = rest.find('\0');
        block = std::string(rest.substr(0, second));
        if (second != std::string_view::npos) page = std::string(rest.substr(second + 1));
    }
    std::string answer = CheckData(page, "fuzz.html", settings.c_str(), block.empty() ? nullptr : block.c_str());
    fuzz::Require(!answer.empty() && answer.size() < CheckState::kAnswerSize, "check_data", "answer fits its buffer");
    const PageSettings& kept = Exchanges().page;
    fuzz::Require(kept.processingURL.size() < PageSettings::kUrlSize && kept.merchantID.size() < PageSettings::kMerchantSize,
                  "check_data", "page settings within their buffers");
    return 0;
}
