// Finding the tags a page pass acts on: each '<' followed by one of a few short words.
#include "common/tag_finder.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// Vector classifiers are compiled only for x86-64; on other targets the constructor keeps the
// byte-by-byte classifier, whatever method is asked for.
#define QM_TAG_FINDER_AVX2 1
#else
#define QM_TAG_FINDER_AVX2 0
#endif

namespace qm {

namespace {

// ORing in 0x20 maps 'A' (0x41) to 'a' (0x61) and leaves small letters unchanged, but it also
// moves other bytes, such as 0x0D to 0x2D.
constexpr uint8_t kCaseBit = 0x20;  // folds an ASCII capital to its small letter

uint8_t Fold(char c) { return static_cast<uint8_t>(c) | kCaseBit; }

// The words (as bits) that the bytes after a '<' can belong to; a one-byte word accepts any
// second byte.
uint8_t WordsOf(const TagFinder::Tables& t, uint8_t first, uint8_t second) {
    // Each table entry is an 8-bit set of words. For word "br" at bit 0, 'b' (0x62) sets bit 0 in
    // firstLow[2] and firstHigh[6], and "r" (0x72) sets it in secondLow[2] and secondHigh[7].
    // "<BR" folds to the same bytes, so all four lookups keep bit 0.
    return t.firstLow[first & 15] & t.firstHigh[first >> 4] & t.secondLow[second & 15] &
           t.secondHigh[second >> 4];
}

// This classifier reads at[i + 1] and at[i + 2] for i up to 63, which is why each block needs
// kLookAhead bytes past it. It reports whether any '<' was seen, wanted or not.
bool ClassifyBytes(const TagFinder::Tables& tables, const char* at, size_t blocks, uint64_t* masks) {
    bool opens = false;
    for (size_t block = 0; block < blocks; ++block, at += 64) {
        uint64_t mask = 0;
        for (int i = 0; i < 64; ++i) {
            if (at[i] != '<') continue;
            opens = true;
            if (WordsOf(tables, Fold(at[i + 1]), Fold(at[i + 2]))) mask |= uint64_t{1} << i;
        }
        masks[block] = mask;
    }
    return opens;
}

#if QM_TAG_FINDER_AVX2

#define QM_AVX2 __attribute__((target("avx2")))

// The text is loaded unaligned, so blocks need no alignment; Table uses the aligned load and
// relies on the alignas(64) in Tables.
QM_AVX2 __m256i Load32(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }

QM_AVX2 __m256i Table(const uint8_t* table) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(table)); }

// Two of the four lookups of WordsOf for 32 bytes at once.
QM_AVX2 __m256i LookUp(__m256i bytes, __m256i low, __m256i high) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i folded = _mm256_or_si256(bytes, _mm256_set1_epi8(static_cast<char>(kCaseBit)));
    const __m256i byLow = _mm256_shuffle_epi8(low, _mm256_and_si256(folded, nibble));
    const __m256i byHigh = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(folded, 4), nibble));
    return _mm256_and_si256(byLow, byHigh);
}

QM_AVX2 bool ClassifyAvx2(const TagFinder::Tables& tables, const char* at, size_t blocks, uint64_t* masks) {
    const __m256i firstLow = Table(tables.firstLow), firstHigh = Table(tables.firstHigh);
    const __m256i secondLow = Table(tables.secondLow), secondHigh = Table(tables.secondHigh);
    uint64_t opens = 0;
    for (size_t block = 0; block < blocks; ++block, at += 64) {
        uint64_t open = 0, mask = 0;
        for (int part = 0; part < 2; ++part) {
            const char* p = at + 32 * part;
            // Loads at p + 1 and p + 2 line up the two bytes after position j with byte j, so byte
            // j of `words` is the word set for a '<' at p + j.
            const __m256i words = _mm256_and_si256(LookUp(Load32(p + 1), firstLow, firstHigh),
                                                   LookUp(Load32(p + 2), secondLow, secondHigh));
            // Bytes with an empty word set become 0xFF, so the andnot below keeps only '<'
            // positions that have some word.
            const __m256i none = _mm256_cmpeq_epi8(words, _mm256_setzero_si256());
            const __m256i isOpen = _mm256_cmpeq_epi8(Load32(p), _mm256_set1_epi8('<'));
            // The cast to uint32_t stops sign extension of the movemask result before it is
            // shifted into the upper half for the second 32 bytes.
            open |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(isOpen))} << (32 * part);
            const __m256i found = _mm256_andnot_si256(none, isOpen);
            mask |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(found))} << (32 * part);
        }
        masks[block] = mask;
        opens |= open;
    }
    return opens != 0;
}

#define QM_AVX512 __attribute__((target("avx512f,avx512bw")))

// The 64 bytes in one go, where the processor has AVX-512 for bytes.
QM_AVX512 __m512i Table64(const uint8_t* table) { return _mm512_load_si512(table); }

// Works like LookUp but over 64 bytes; the 512-bit shuffle also looks up per 16-byte lane, so it
// uses the same four-copy tables.
QM_AVX512 __m512i LookUp64(const char* at, __m512i low, __m512i high) {
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i folded = _mm512_or_si512(_mm512_loadu_si512(at), _mm512_set1_epi8(static_cast<char>(kCaseBit)));
    const __m512i byLow = _mm512_shuffle_epi8(low, _mm512_and_si512(folded, nibble));
    const __m512i byHigh = _mm512_shuffle_epi8(high, _mm512_and_si512(_mm512_srli_epi16(folded, 4), nibble));
    return _mm512_and_si512(byLow, byHigh);
}

QM_AVX512 bool ClassifyAvx512(const TagFinder::Tables& tables, const char* at, size_t blocks, uint64_t* masks) {
    const __m512i firstLow = Table64(tables.firstLow), firstHigh = Table64(tables.firstHigh);
    const __m512i secondLow = Table64(tables.secondLow), secondHigh = Table64(tables.secondHigh);
    __mmask64 opens = 0;
    for (size_t block = 0; block < blocks; ++block, at += 64) {
        const __m512i words = _mm512_and_si512(LookUp64(at + 1, firstLow, firstHigh),
                                               LookUp64(at + 2, secondLow, secondHigh));
        const __mmask64 open = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at), _mm512_set1_epi8('<'));
        // The test mask has a bit for each byte with a non-empty word set; ANDing it with the '<'
        // mask leaves the wanted tags.
        masks[block] = _mm512_test_epi8_mask(words, words) & open;
        opens |= open;
    }
    return opens != 0;
}

#endif

}  // namespace

TagFinder::TagFinder(std::string_view text, std::span<const std::string_view> words, Method method)
    : text_(text) {
    // Each word owns one bit of a uint8_t, so words after the eighth are ignored. An empty word
    // gets no bit but still uses up its index.
    for (size_t i = 0; i < words.size() && i < 8; ++i) {
        const std::string_view word = words[i];
        if (word.empty()) continue;
        const auto bit = static_cast<uint8_t>(1u << i);
        const uint8_t first = Fold(word[0]);
        // The second byte of a one-byte word is never used: the loop below sets its bit in all 16
        // entries of both second tables. For "p" (0x70), "<p>" and "<pre" both match.
        const uint8_t second = word.size() >= 2 ? Fold(word[1]) : 0;
        // Each entry is written at offsets 0, 16, 32 and 48, so every vector lane sees the same
        // 16-byte table.
        for (int lane = 0; lane < 64; lane += 16) {
            tables_.firstLow[lane + (first & 15)] |= bit;
            tables_.firstHigh[lane + (first >> 4)] |= bit;
            for (int n = 0; n < 16; ++n) {  // a one-byte word takes any second byte
                if (word.size() < 2 || n == (second & 15)) tables_.secondLow[lane + n] |= bit;
                if (word.size() < 2 || n == (second >> 4)) tables_.secondHigh[lane + n] |= bit;
            }
        }
    }
    // The byte classifier is the default. It stays in place for kBytes and whenever the asked-for
    // vector method is unsupported.
    classify_ = &ClassifyBytes;
#if QM_TAG_FINDER_AVX2
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    const bool avx2 = __builtin_cpu_supports("avx2");
    // kBest becomes kAvx512 when supported and otherwise kAvx2, which still falls back to bytes if
    // AVX2 is missing.
    if (method == Method::kBest) method = avx512 ? Method::kAvx512 : Method::kAvx2;
    if (method == Method::kAvx512 && avx512) classify_ = &ClassifyAvx512;
    if (method == Method::kAvx2 && avx2) classify_ = &ClassifyAvx2;
#else
    (void)method;
#endif
}

// Classifies the four blocks from `block` into masks_ and sets windowOpens_, which Next uses to
// decide whether to jump ahead with FindByte.
void TagFinder::Fill(size_t block) {
    window_ = block;
    const size_t size = text_.size();
    size_t whole = 0;  // blocks whose look-ahead bytes are all in the text
    while (whole < kWindowBlocks && block + 64 * (whole + 1) + kLookAhead <= size) ++whole;
    windowOpens_ = classify_(tables_, text_.data() + block, whole, masks_);
    for (size_t i = whole; i < kWindowBlocks; ++i) {
        const size_t start = block + 64 * i;
        // A block wholly past the end gets an empty mask, so Next never returns a position there.
        if (start >= size) {
            masks_[i] = 0;
            continue;
        }
        // Near the end the bytes are classified in a copy padded with 0xFF, which is in no
        // word, and bits past the text are cleared.
        const size_t left = size - start;
        char tail[64 + kLookAhead];
        std::memset(tail, 0xFF, sizeof tail);
        // At most 66 bytes are copied; with 8 bytes left only 8 are copied and the rest stays
        // 0xFF.
        std::memcpy(tail, text_.data() + start, left < sizeof tail ? left : sizeof tail);
        // The flag is ORed, so a '<' in either the direct blocks or a padded block keeps it true.
        windowOpens_ = classify_(tables_, tail, 1, &masks_[i]) || windowOpens_;
        // With 8 bytes left, only bits 0 to 7 survive. When 64 or more are left the step is
        // skipped, as a 64-bit shift by 64 would be undefined.
        if (left < 64) masks_[i] &= (uint64_t{1} << left) - 1;
    }
}

}  // namespace qm
