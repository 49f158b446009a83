// Reading the attributes of one tag: values in double quotes, single quotes or bare.
#include "engine/scan/tag_attributes.h"

namespace qm {

std::string DecodeQuotes(std::string_view value) {
    constexpr std::string_view kQuot = "&quot;";
    std::string decoded;
    decoded.reserve(value.size());
    size_t pos = 0;
    for (size_t hit = value.find(kQuot); hit != std::string_view::npos; hit = value.find(kQuot, pos)) {
        decoded.append(value.substr(pos, hit - pos));
        decoded.push_back('"');
        pos = hit + kQuot.size();
    }
    decoded.append(value.substr(pos));
    return decoded;
}

}  // namespace qm
