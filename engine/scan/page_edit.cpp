// A page text rewritten in one forward pass: the output is copied from the input only once the
// first edit happens, so an untouched page costs no copy.
#include "engine/scan/page_edit.h"

#include <algorithm>

namespace qm {

void PageRewriter::StartCopying() {
    if (copying_) return;
    copying_ = true;
    out_.reserve(in_.size());
    out_.assign(in_.data(), inPos_);
}

void PageRewriter::CopyTo(size_t inputPos) {
    inputPos = std::min(inputPos, in_.size());
    if (inputPos <= inPos_) return;
    if (copying_) out_.append(in_.data() + inPos_, inputPos - inPos_);
    inPos_ = inputPos;
}

void PageRewriter::SkipTo(size_t inputPos) {
    inputPos = std::min(inputPos, in_.size());
    if (inputPos <= inPos_) return;
    StartCopying();
    inPos_ = inputPos;
}

void PageRewriter::EraseOutput(size_t from, size_t length) {
    StartCopying();
    if (from >= out_.size()) return;
    out_.erase(from, std::min(length, out_.size() - from));
}

void PageRewriter::MoveTailTo(size_t to, size_t length) {
    StartCopying();
    if (length == 0 || to >= out_.size() || length > out_.size() - to) return;
    std::rotate(out_.begin() + static_cast<std::ptrdiff_t>(to),
                out_.end() - static_cast<std::ptrdiff_t>(length), out_.end());
}

std::string PageRewriter::Finish() {
    StartCopying();
    CopyTo(in_.size());
    return std::move(out_);
}

}  // namespace qm
