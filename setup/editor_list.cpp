// "EditorList" in the settings store.
#include "setup/editor_list.h"

#include "common/registry_keys.h"
#include "platform/registry_store.h"

namespace qm::setup {

// For example, old "UltraEdit" with name "Dreamweaver" gives "Dreamweaver,UltraEdit". Old equal to
// the name gives just the name.
std::string NextEditorList(std::string_view old, std::string_view name) {
    std::string rest(old);
    if (!name.empty())
        for (size_t at; (at = rest.find(name)) != std::string::npos;) rest.erase(at, name.size());
    return rest.empty() ? std::string(name) : std::string(name) + "," + rest;
}

void UpdateEditorList(const std::string& name) {
    using platform::RootKey;
    platform::RegValue value;
    auto read = platform::QueryValue(RootKey::LocalMachine, regkeys::kEditorKey,
                                     regkeys::kEditorList, 2047, value);
    // A value longer than the 2047 limit (MoreData) is still treated as present and merged.
    bool present = read == platform::RegResult::Success || read == platform::RegResult::MoreData;
    std::string list = present ? NextEditorList(value.text, name) : name;
    // The key is created before the write, which covers a first install where the key does not
    // exist yet.
    platform::CreateKey(RootKey::LocalMachine, regkeys::kEditorKey);
    platform::SetString(RootKey::LocalMachine, regkeys::kEditorKey, regkeys::kEditorList, list);
}

}  // namespace qm::setup
