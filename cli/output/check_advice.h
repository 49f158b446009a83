// The answer of the page check in words: what is out of order and the command that fixes it.
#pragma once

#include <string>

namespace qm::cli {

struct CheckAdvice {
    bool inOrder;
    std::string problem;  // empty when in order
    std::string fix;      // the command that fixes it
};

// `answer` is the library's token answer ("Success", "MerchantID=…", "CLEANUP", "CONVERT_…|…")
// for `page` checked against `settings`.
CheckAdvice ExplainCheck(const std::string& answer, const std::string& page, const std::string& settings);

}  // namespace qm::cli
