// The two registry primitives: write (or delete) one string value and read one, in the
// library's form (HKEY_LOCAL_MACHINE, traced) and the programs' form (root key argument).
#pragma once

#include <array>
#include <cstdint>

#include "platform/registry_store.h"

namespace qm {

struct RegistryDataState {
    static constexpr size_t kBufferSize = 2048;  // a read result holds at most 2047 characters
    // One read buffer per module: the library's, and the programs'.
    std::array<char, kBufferSize> libraryBuffer{};
    std::array<char, kBufferSize> programBuffer{};
};

RegistryDataState& RegistryReadBuffers();
void ResetRegistryReadBuffers();

// Library form (HKEY_LOCAL_MACHINE). With `text` null the value is deleted; otherwise the text
// is stored without its trailing blanks. Returns 1 when the key could be opened or created.
int WriteRegOneData(const char* keyPath, const char* valueName, const char* text);
// Library form: the value's text in the library's read buffer (valid until the next read), or
// null when the key or value is missing.
const char* ReadRegOneData(const char* keyPath, const char* valueName);

// Programs' form, with the root key; untraced, messages titled "Registry Functions".
int WriteRegOneData(platform::RootKey root, const char* keyPath, const char* valueName,
                    const char* text);
const char* ReadRegOneData(platform::RootKey root, const char* keyPath, const char* valueName);

}  // namespace qm
