// ASCII text helpers shared by every subsystem: case-insensitive comparison and search.
#include "common/text.h"

#include <cstring>

namespace qm {

size_t FindNoCase(std::string_view text, std::string_view word, size_t from) {
    if (word.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (from >= text.size() || text.size() - from < word.size()) return std::string_view::npos;
    const char lower = ToLowerAscii(word[0]);
    const char upper = lower >= 'a' && lower <= 'z' ? char(lower - 32) : lower;
    const char* data = text.data();
    const size_t last = text.size() - word.size();  // last possible start
    // Next occurrence of each case of the first letter; each is searched again only once the
    // scan has passed it, so the whole search stays linear.
    auto next = [&](char c, size_t at) -> size_t {
        const void* hit = std::memchr(data + at, c, last - at + 1);
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : std::string_view::npos;
    };
    size_t nextLower = next(lower, from);
    size_t nextUpper = lower == upper ? std::string_view::npos : next(upper, from);
    while (true) {
        size_t pos = nextLower < nextUpper ? nextLower : nextUpper;
        if (pos == std::string_view::npos) return pos;
        if (EqualsNoCase(text.substr(pos, word.size()), word)) return pos;
        if (pos == last) return std::string_view::npos;
        if (pos == nextLower) nextLower = next(lower, pos + 1);
        else nextUpper = next(upper, pos + 1);
    }
}

size_t FindExact(std::string_view text, std::string_view word, size_t from) {
    if (from > text.size()) return std::string_view::npos;
    return text.find(word, from);
}

}  // namespace qm
