// The two registry primitives over the settings store, in the library's and the programs' form.
#include "common/registry_data.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/trace.h"
#include "platform/message_box.h"

namespace qm {

namespace {

// Every pointer returned by ReadRegOneData points into one of these two buffers.
RegistryDataState g_registryData;

// Captions for the box shown when a value is too long for the buffer.
constexpr const char* kLibraryCaption = "Quillmart Utility DLL";
constexpr const char* kProgramCaption = "Registry Functions";

// Gives "(null)" so a null argument can be traced and shown.
const char* Shown(const char* text) { return text ? text : "(null)"; }

// Opens the key, creating it when it cannot be opened; `openResult` gets the open's result.
bool OpenOrCreate(platform::RootKey root, const char* keyPath, int32_t& openResult) {
    // The reported open result comes from the existence check: Success or NotFound. The key is
    // created only when it is missing.
    bool exists = platform::KeyExists(root, keyPath);
    openResult = static_cast<int32_t>(exists ? platform::RegResult::Success
                                             : platform::RegResult::NotFound);
    return exists || platform::CreateKey(root, keyPath) == platform::RegResult::Success;
}

// `result` is 1 once the key is available. The delete fields are filled only when a null text
// asked for deletion.
struct WriteOutcome {
    int result = 0;
    int32_t openResult = 0;
    bool deleted = false;
    int32_t deleteResult = 0;
};

WriteOutcome Write(platform::RootKey root, const char* keyPath, const char* valueName,
                   const char* text) {
    WriteOutcome outcome;
    // A null key path or value name is used as the empty string.
    const char* path = keyPath ? keyPath : "";
    const char* name = valueName ? valueName : "";
    // If the key can neither be found nor created, the outcome stays at result 0 and nothing is
    // written or deleted.
    if (!OpenOrCreate(root, path, outcome.openResult)) return outcome;
    if (!text) {
        outcome.deleted = true;
        outcome.deleteResult = static_cast<int32_t>(platform::DeleteValue(root, path, name));
    } else {
        // The result of SetString, like that of a delete, does not change `result`.
        platform::SetString(root, path, name, text);  // the store drops the trailing blanks
    }
    outcome.result = 1;
    return outcome;
}

// Reads at most the buffer's size. Only Success and MoreData go on; any other result returns null.
const char* Read(platform::RootKey root, const char* keyPath, const char* valueName,
                 std::array<char, RegistryDataState::kBufferSize>& buffer, const char* caption) {
    platform::RegValue value;
    platform::RegResult result = platform::QueryValue(root, keyPath ? keyPath : "",
                                                      valueName ? valueName : "",
                                                      buffer.size(), value);
    if (result != platform::RegResult::Success && result != platform::RegResult::MoreData)
        return nullptr;
    // A numeric value comes back as its decimal text.
    std::string text = value.type == platform::RegType::Dword ? std::to_string(value.number)
                                                              : std::move(value.text);
    // Cuts the text to 2047 characters so the terminator always fits.
    size_t length = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    // An overlong value is announced in a box and returned cut, with its trailing blanks kept.
    if (result == platform::RegResult::MoreData) {
        std::string message = std::string("ERROR: More registry data available for sub-key ") +
                              Shown(valueName) + ".";
        platform::ShowMessageBox(0, message, caption, MB_OK);
        return buffer.data();
    }
    while (length > 0 && buffer[length - 1] == ' ') buffer[--length] = '\0';
    return buffer.data();
}

}  // namespace

RegistryDataState& RegistryReadBuffers() { return g_registryData; }
// Zeroes both buffers, so pointers from earlier reads then see empty text.
void ResetRegistryReadBuffers() { g_registryData = RegistryDataState{}; }

// Traces the open result against the success code 0, and the delete result when the value was
// deleted.
int WriteRegOneData(const char* keyPath, const char* valueName, const char* text) {
    WriteOutcome outcome = Write(platform::RootKey::LocalMachine, keyPath, valueName, text);
    WriteTraceF("win-dll-main @473 WriteRegOneData, pDirKey %s, pSubKeyName %s, pSubKeyValue %s, "
                "lRtnOpen %d, ERROR_SUCCESS %d.",
                Shown(keyPath), Shown(valueName), Shown(text), outcome.openResult, 0);
    if (outcome.deleted)
        WriteTraceF("win-dll-main @485 WriteRegOneData, DELETE lRtnDelete %d, pSubKeyValue %s.",
                    outcome.deleteResult, Shown(text));
    return outcome.result;
}

// Uses the library buffer, so the next library read overwrites this text, while program-form reads
// use the other buffer and leave it alone.
const char* ReadRegOneData(const char* keyPath, const char* valueName) {
    return Read(platform::RootKey::LocalMachine, keyPath, valueName, g_registryData.libraryBuffer,
                kLibraryCaption);
}

// Same write as the library form, but under the given root key and without tracing.
int WriteRegOneData(platform::RootKey root, const char* keyPath, const char* valueName,
                    const char* text) {
    return Write(root, keyPath, valueName, text).result;
}

// Returns text in the programs' buffer, valid until the next program-form read. An overlong value
// is announced in a box titled "Registry Functions".
const char* ReadRegOneData(platform::RootKey root, const char* keyPath, const char* valueName) {
    return Read(root, keyPath, valueName, g_registryData.programBuffer, kProgramCaption);
}

}  // namespace qm
