// Copies of short texts that stay where they are until the store is cleared.
#include "engine/model/text_store.h"

#include <cstring>

namespace qm {

const char* TextStore::Keep(std::string_view text) {
    const size_t need = text.size() + 1;
    char* copy;
    if (need > kBlockSize / 4) {
        copy = long_.emplace_back(std::make_unique<char[]>(need)).get();
    } else {
        if (blocks_.empty() || used_ + need > kBlockSize) {
            blocks_.push_back(std::make_unique<char[]>(kBlockSize));
            used_ = 0;
        }
        copy = blocks_.back().get() + used_;
        used_ += need;
    }
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void TextStore::Clear() {
    if (blocks_.size() > 1) blocks_.resize(1);
    used_ = 0;
    long_.clear();
}

}  // namespace qm
