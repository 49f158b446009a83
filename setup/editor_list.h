// The list of editors the tools were installed into, most recent first ("EditorList").
#pragma once

#include <string>
#include <string_view>

namespace qm::setup {

// The new list: `name`, then "," and what is left of `old` after every occurrence of `name`
// is taken out, when anything is left.
std::string NextEditorList(std::string_view old, std::string_view name);

// Puts `name` first in the stored list.
void UpdateEditorList(const std::string& name);

}  // namespace qm::setup
