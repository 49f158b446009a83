// Finding the tags a page pass acts on: each '<' followed by one of a few short words.
#include "common/tag_finder.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define QM_TAG_FINDER_AVX2 1
#else
#define QM_TAG_FINDER_AVX2 0
#endif

namespace qm {

namespace {

constexpr uint8_t kCaseBit = 0x20;  // folds an ASCII capital to its small letter

uint8_t Fold(char c) { return static_cast<uint8_t>(c) | kCaseBit; }

// The words (as bits) that the bytes after a '<' can belong to; a one-byte word accepts any
// second byte.
uint8_t WordsOf(const TagFinder::Tables& t, uint8_t first, uint8_t second) {
    return t.firstLow[first & 15] & t.firstHigh[first >> 4] & t.secondLow[second & 15] &
           t.secondHigh[second >> 4];
}

uint64_t Mask64Scalar(const TagFinder::Tables& tables, const char* at) {
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
        if (at[i] == '<' && WordsOf(tables, Fold(at[i + 1]), Fold(at[i + 2])))
            mask |= uint64_t{1} << i;
    return mask;
}

#if QM_TAG_FINDER_AVX2

#define QM_AVX2 __attribute__((target("avx2")))

QM_AVX2 __m256i Load32(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }

// vpshufb looks up a 16-byte table in each 128-bit lane, so the table fills both lanes.
QM_AVX2 __m256i Table(const uint8_t* table) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

// Two of the four lookups of WordsOf for 32 bytes at once.
QM_AVX2 __m256i LookUp(__m256i bytes, __m256i low, __m256i high) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i folded = _mm256_or_si256(bytes, _mm256_set1_epi8(static_cast<char>(kCaseBit)));
    const __m256i byLow = _mm256_shuffle_epi8(low, _mm256_and_si256(folded, nibble));
    const __m256i byHigh = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(folded, 4), nibble));
    return _mm256_and_si256(byLow, byHigh);
}

QM_AVX2 uint64_t Mask64Avx2(const TagFinder::Tables& tables, const char* at) {
    const __m256i firstLow = Table(tables.firstLow), firstHigh = Table(tables.firstHigh);
    const __m256i secondLow = Table(tables.secondLow), secondHigh = Table(tables.secondHigh);
    uint64_t mask = 0;
    for (int part = 0; part < 2; ++part) {
        const char* p = at + 32 * part;
        const __m256i words = _mm256_and_si256(LookUp(Load32(p + 1), firstLow, firstHigh),
                                               LookUp(Load32(p + 2), secondLow, secondHigh));
        const __m256i none = _mm256_cmpeq_epi8(words, _mm256_setzero_si256());
        const __m256i found = _mm256_andnot_si256(none, _mm256_cmpeq_epi8(Load32(p), _mm256_set1_epi8('<')));
        mask |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(found))} << (32 * part);
    }
    return mask;
}

#endif

}  // namespace

TagFinder::TagFinder(std::string_view text, std::span<const std::string_view> words, bool vector)
    : text_(text) {
    for (size_t i = 0; i < words.size() && i < 8; ++i) {
        const std::string_view word = words[i];
        if (word.empty()) continue;
        const auto bit = static_cast<uint8_t>(1u << i);
        const uint8_t first = Fold(word[0]);
        tables_.firstLow[first & 15] |= bit;
        tables_.firstHigh[first >> 4] |= bit;
        if (word.size() >= 2) {
            const uint8_t second = Fold(word[1]);
            tables_.secondLow[second & 15] |= bit;
            tables_.secondHigh[second >> 4] |= bit;
        } else {
            for (int n = 0; n < 16; ++n) {
                tables_.secondLow[n] |= bit;
                tables_.secondHigh[n] |= bit;
            }
        }
    }
#if QM_TAG_FINDER_AVX2
    avx2_ = vector && __builtin_cpu_supports("avx2");
#else
    (void)vector;
#endif
}

uint64_t TagFinder::BlockMask(size_t block) const {
    const size_t left = text_.size() - block;
    if (left >= 64 + kLookAhead) return Mask64(text_.data() + block);
    // Near the end the bytes are classified in a copy padded with 0xFF, which is in no word,
    // and bits past the text are cleared.
    char tail[64 + kLookAhead];
    std::memset(tail, 0xFF, sizeof tail);
    std::memcpy(tail, text_.data() + block, left < sizeof tail ? left : sizeof tail);
    const uint64_t mask = Mask64(tail);
    return left >= 64 ? mask : mask & ((uint64_t{1} << left) - 1);
}

uint64_t TagFinder::Mask64(const char* at) const {
#if QM_TAG_FINDER_AVX2
    if (avx2_) return Mask64Avx2(tables_, at);
#endif
    return Mask64Scalar(tables_, at);
}

}  // namespace qm
