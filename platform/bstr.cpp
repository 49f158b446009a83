// OLE-style byte strings: a 4-byte length prefix, the bytes, two NUL bytes.
#include "quillmart/utility.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t kPrefix = sizeof(uint32_t);
constexpr size_t kSuffix = 2;
}  // namespace

// Returns a pointer just past the length prefix; the length counts bytes and leaves out the two
// trailing NUL bytes.
extern "C" QM_EXPORT BSTR SysAllocStringByteLen(const char* text, uint32_t len) {
    auto* block = static_cast<char*>(std::malloc(kPrefix + size_t{len} + kSuffix));
    if (!block) return nullptr;
    std::memcpy(block, &len, kPrefix);
    char* body = block + kPrefix;
    // A null text gives len zero bytes.
    if (text)
        std::memcpy(body, text, len);
    else
        std::memset(body, 0, len);
    body[len] = '\0';
    body[len + 1] = '\0';
    return body;
}

// Steps back over the prefix to free the block malloc returned; null is ignored.
extern "C" QM_EXPORT void SysFreeString(BSTR text) {
    if (text) std::free(text - kPrefix);
}

extern "C" QM_EXPORT uint32_t SysStringByteLen(BSTR text) {
    if (!text) return 0;
    uint32_t len;
    std::memcpy(&len, text - kPrefix, kPrefix);
    return len;
}
