// ASCII text helpers shared by every subsystem: case-insensitive comparison and search.
#include "platform/text.h"

#include <cstdint>
#include <cstring>

namespace qm {

namespace {

using Bytes16 = unsigned char __attribute__((vector_size(16)));

// A byte's fold mask and its lower case: (c | fold) == lower holds for both cases of a letter
// and for nothing else; other bytes have no fold and compare exactly.
struct FoldedByte {
    unsigned char fold, lower;
    explicit FoldedByte(char c)
        : fold(ToLowerAscii(c) >= 'a' && ToLowerAscii(c) <= 'z' ? 0x20 : 0),
          lower(static_cast<unsigned char>(ToLowerAscii(c))) {}
};

}  // namespace

size_t FindNoCase(std::string_view text, std::string_view word, size_t from) {
    if (word.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (from >= text.size() || text.size() - from < word.size()) return std::string_view::npos;
    const char* data = text.data();
    const size_t last = text.size() - word.size();  // last possible start
    size_t pos = from;
    if (word.size() == 1 && !(ToLowerAscii(word[0]) >= 'a' && ToLowerAscii(word[0]) <= 'z')) {
        // One byte without case, such as ">": memchr finds it.
        const void* hit = std::memchr(data + from, word[0], text.size() - from);
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : std::string_view::npos;
    }
    if (word.size() >= 2) {
        // Sixteen places at a time, keeping those where the first two bytes match; the loads
        // reach at most byte last + 16 < text.size().
        const FoldedByte first(word[0]), second(word[1]);
        for (; pos + 15 <= last; pos += 16) {
            Bytes16 here, next;
            std::memcpy(&here, data + pos, 16);
            std::memcpy(&next, data + pos + 1, 16);
            auto hits = ((here | first.fold) == first.lower) & ((next | second.fold) == second.lower);
            uint64_t halves[2];
            std::memcpy(halves, &hits, 16);
            if (!(halves[0] | halves[1])) continue;
            for (size_t i = 0; i < 16; ++i)
                if (hits[i] && EqualsNoCase(text.substr(pos + i, word.size()), word)) return pos + i;
        }
    }
    for (; pos <= last; ++pos)
        if (EqualsNoCase(text.substr(pos, word.size()), word)) return pos;
    return std::string_view::npos;
}

}  // namespace qm
