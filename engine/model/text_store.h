// Copies of short texts that stay where they are until the store is cleared, so that records
// can point to them; kept in blocks, so that a scan of many records allocates a few times.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace qm {

class TextStore {
public:
    // A NUL-terminated copy of `text`, valid until Clear().
    const char* Keep(std::string_view text);
    // Drops every copy; the first block stays for the next texts.
    void Clear();

private:
    static constexpr size_t kBlockSize = 16384;

    std::vector<std::unique_ptr<char[]>> blocks_;  // of kBlockSize bytes, the last one filling
    size_t used_ = 0;                              // bytes taken in the last block
    std::vector<std::unique_ptr<char[]>> long_;    // texts of more than a quarter block
};

}  // namespace qm
