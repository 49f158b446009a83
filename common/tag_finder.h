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

#include "platform/text.h"

namespace qm {

class TagFinder {
public:
    // Wanted: '<' followed by one of `words` (at most 8, each of one or two ASCII bytes).
    // Bytes are compared with the case bit 0x20 set, so letters match in either case and a
    // control byte can pass for a punctuation mark ("\r" for "-"): the pass still compares
    // the whole tag word, as it would without the finder.
    //
    // `method`: how the bytes are classified, with the widest vector instructions the
    // processor has, or a given way (tests compare them); one the processor lacks falls back
    // to byte by byte.
    enum class Method { kBest, kAvx512, kAvx2, kBytes };
    TagFinder(std::string_view text, std::span<const std::string_view> words, Method method = Method::kBest);

    // The first wanted '<' at or after `from`; the text's size when none.
    size_t Next(size_t from) {
        const size_t size = text_.size();
        while (from < size) {
            // Unsigned: a `from` before the window is far outside it too.
            if (from - window_ >= kWindowBlocks * 64) Fill(from & ~size_t{63});
            const size_t index = (from - window_) >> 6;
            const uint64_t ahead = masks_[index] & (~uint64_t{0} << (from & 63));
            if (ahead) return window_ + 64 * index + static_cast<size_t>(__builtin_ctzll(ahead));
            from = window_ + 64 * (index + 1);
            // Past a window without any '<' the next tag may be far off (long text or
            // scripts): memchr gets to the next '<' faster than classifying every block.
            if (from - window_ >= kWindowBlocks * 64 && !windowOpens_) from = FindByte(text_, '<', from);
        }
        return size;
    }

    // Bit tables: for the byte after '<' and the byte after that (both with the case bit 0x20
    // set), the words each can belong to, looked up by low and by high half-byte. A '<' is
    // wanted when some word is in all four lookups. Each 16-byte table is repeated four times,
    // as the vector lookups want it in every 16-byte lane.
    struct Tables {
        alignas(64) uint8_t firstLow[64], firstHigh[64], secondLow[64], secondHigh[64];
    };

    static constexpr size_t kLookAhead = 2;  // the bytes read past a '<'

private:
    // Classifies `blocks` blocks of 64 bytes from `at` into `masks` (bit i: a wanted tag
    // starts at byte i of the block), reading 64 * blocks + kLookAhead bytes. Returns whether
    // the blocks hold any '<' at all.
    using Classifier = bool (*)(const Tables& tables, const char* at, size_t blocks, uint64_t* masks);
    static constexpr size_t kWindowBlocks = 4;  // blocks classified per call

    void Fill(size_t block);  // classifies the window that starts at `block`

    std::string_view text_;
    Tables tables_{};
    Classifier classify_;
    size_t window_ = ~size_t{0} - kWindowBlocks * 64;  // no window yet
    uint64_t masks_[kWindowBlocks] = {};
    bool windowOpens_ = true;  // the window holds a "<"
};

}  // namespace qm
