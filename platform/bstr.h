// Helpers over the exported BSTR functions for C++ callers.
#pragma once

#include <string_view>

#include "quillmart/utility.h"

namespace qm::platform {

// A new BSTR holding the bytes of `text` unchanged.
inline BSTR MakeBstr(std::string_view text) {
    return SysAllocStringByteLen(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace qm::platform
