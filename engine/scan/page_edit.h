// A page text rewritten in one forward pass: the output is copied from the input only once the
// first edit happens, so an untouched page costs no copy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

class PageRewriter {
public:
    explicit PageRewriter(std::string_view input) : in_(input) {}

    // Emits the input from the current position up to `inputPos` unchanged.
    void CopyTo(size_t inputPos);
    // Drops the input from the current position up to `inputPos`.
    void SkipTo(size_t inputPos);
    // Deletes emitted output [from, from + length).
    void EraseOutput(size_t from, size_t length);
    // Moves the last `length` bytes of the output to `to`, shifting [to, end - length) right.
    void MoveTailTo(size_t to, size_t length);

    size_t InputPos() const { return inPos_; }
    size_t OutputSize() const { return copying_ ? out_.size() : inPos_; }
    std::string_view Output() const { return copying_ ? std::string_view(out_) : in_.substr(0, inPos_); }
    bool Changed() const { return copying_; }
    // Copies the rest of the input and returns the output (only valid when Changed()).
    std::string Finish();

private:
    void StartCopying();

    std::string_view in_;
    std::string out_;
    size_t inPos_ = 0;
    bool copying_ = false;
};

}  // namespace qm
