// ASCII text helpers shared by every subsystem: case-insensitive comparison and search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

namespace text_detail {

// 0x20 in each byte of `bytes` that is an ASCII letter: the one bit in which its two cases differ.
constexpr uint64_t LetterCaseBits(uint64_t bytes) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    uint64_t lower = (bytes | 0x20 * kOnes) & ~kHigh;
    uint64_t atLeastA = lower + (0x80 - 'a') * kOnes;    // high bit: lower >= 'a'
    uint64_t pastZ = lower + (0x80 - 'z' - 1) * kOnes;   // high bit: lower > 'z'
    return (atLeastA & ~pastZ & ~bytes & kHigh) >> 2;    // ASCII only
}

inline uint64_t Load(const char* p, size_t n) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, p, n);
    return bytes;
}

inline bool SameNoCase(uint64_t a, uint64_t b) {
    uint64_t differ = a ^ b;
    return differ == 0 || (differ & ~LetterCaseBits(b)) == 0;
}

// EqualsNoCase for n >= 4: eight (or four) bytes at a time, the last chunk overlapping.
inline bool EqualsNoCaseChunks(const char* a, const char* b, size_t n) {
    if (n < 8) return SameNoCase(Load(a, 4), Load(b, 4)) && SameNoCase(Load(a + n - 4, 4), Load(b + n - 4, 4));
    for (size_t i = 0; i + 8 <= n; i += 8)
        if (!SameNoCase(Load(a + i, 8), Load(b + i, 8))) return false;
    return n % 8 == 0 || SameNoCase(Load(a + n - 8, 8), Load(b + n - 8, 8));
}

// Whether two texts of the same size are equal, ignoring ASCII case.
constexpr bool EqualsNoCaseSameSize(std::string_view text, std::string_view word) {
    if (!std::is_constant_evaluated() && word.size() >= 4)
        return EqualsNoCaseChunks(text.data(), word.data(), word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        // Most bytes match exactly ('<', '/', same-case letters): only the others are folded.
        char a = text[i], b = word[i];
        if (a != b && ToLowerAscii(a) != ToLowerAscii(b)) return false;
    }
    return true;
}

}  // namespace text_detail

// Whether `text` equals `word`, ignoring ASCII case. The size test is always inlined: in a
// chain of comparisons against several words most fail on it.
[[gnu::always_inline]] constexpr bool EqualsNoCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() && text_detail::EqualsNoCaseSameSize(text, word);
}

// Whether `text` begins at `pos` with `word`, ignoring ASCII case.
constexpr bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
    return pos <= text.size() && text.size() - pos >= word.size() &&
           EqualsNoCase(text.substr(pos, word.size()), word);
}

// First position at or after `from` that holds `byte`; the text's size when none. The first
// 16 bytes are compared at once before memchr is called, which saves the call over the short
// distances inside a tag (a quoted value).
inline size_t FindByte(std::string_view text, char byte, size_t from) {
    const size_t size = text.size();
    if (from >= size) return size;
#if defined(__SSE2__)
    if (size - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte)));
        if (hits) return from + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
        from += 16;
    }
#endif
    const void* hit = std::memchr(text.data() + from, byte, size - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : size;
}

// First position at or after `from` where `word` begins, ignoring case; npos when none.
size_t FindNoCase(std::string_view text, std::string_view word, size_t from = 0);

}  // namespace qm
