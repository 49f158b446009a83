// The library's byte strings as std::string.
#pragma once

#include <string>

#include "quillmart/utility.h"

namespace qm::editor {

// Copies a BSTR the library returned and frees it; "" for null.
inline std::string TakeLibraryText(BSTR text) {
    if (!text) return {};
    std::string copy(text, SysStringByteLen(text));
    SysFreeString(text);
    return copy;
}

}  // namespace qm::editor
