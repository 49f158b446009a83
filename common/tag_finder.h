// Finding the tags a page pass acts on: each '<' followed by one of a few short words.
//
// A page pass jumps from tag to tag, a few dozen bytes apart on real pages, and most tags
// (table cells, paragraphs, bold) are of no interest to it. The finder classifies 64 bytes at
// a time, '<' and the two bytes after it, into a bit mask of the tags wanted, so that the pass
// neither calls memchr nor takes a branch for each tag it does not want.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qm {

class TagFinder {
public:
    // Wanted: '<' followed by one of `words` (at most 8, each of one or two ASCII bytes).
    // Bytes are compared with the case bit 0x20 set, so letters match in either case and a
    // control byte can pass for a punctuation mark ("\r" for "-"): the pass still compares
    // the whole tag word, as it would without the finder.
    // `vector` false keeps to the byte-by-byte classification that processors without AVX2
    // use (tests compare the two).
    TagFinder(std::string_view text, std::span<const std::string_view> words, bool vector = true);

    // The first wanted '<' at or after `from`; the text's size when none.
    size_t Next(size_t from) {
        const size_t size = text_.size();
        while (from < size) {
            const size_t block = from & ~size_t{63};
            if (block != block_) {
                block_ = block;
                mask_ = BlockMask(block);
            }
            const uint64_t ahead = mask_ & (~uint64_t{0} << (from & 63));
            if (ahead) return block + static_cast<size_t>(__builtin_ctzll(ahead));
            from = block + 64;
        }
        return size;
    }

    // Bit tables: for the byte after '<' and the byte after that (both with the case bit 0x20
    // set), the words each can belong to, looked up by low and by high half-byte. A '<' is
    // wanted when some word is in all four lookups.
    struct Tables {
        uint8_t firstLow[16], firstHigh[16], secondLow[16], secondHigh[16];
    };

private:
    static constexpr size_t kLookAhead = 2;  // the bytes read past a '<'

    uint64_t BlockMask(size_t block) const;  // bit i: a wanted tag starts at block + i
    uint64_t Mask64(const char* at) const;   // reads 64 + kLookAhead bytes

    std::string_view text_;
    Tables tables_{};
    bool avx2_ = false;
    size_t block_ = ~size_t{0};
    uint64_t mask_ = 0;
};

}  // namespace qm
