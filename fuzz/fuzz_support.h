// Shared parts of the reading and checking fuzz targets: an answering message-box hook and a
// check that fails loudly when an invariant breaks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quillmart/utility.h"

namespace qm::fuzz {

inline int AnswerYes(void*, uint32_t, const char*, const char*, uint32_t style) {
    uint32_t buttons = style & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

inline void Require(bool condition, const char* target, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s: broken invariant: %s\n", target, what);
    std::abort();
}

// Touches every byte of a text so that a dangling pointer shows under the sanitizer.
inline size_t TextLength(const char* text) { return text ? std::strlen(text) : 0; }

}  // namespace qm::fuzz
