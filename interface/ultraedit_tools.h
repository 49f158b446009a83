// Taking the cart link's tools out of UltraEdit's settings file.
#pragma once

#include <string>

namespace qm::cartlink {

// Clears every tool slot 0 to 9 of section "Tools" whose command starts the cart link for
// UltraEdit, and saves the file whole. 1 when a slot was cleared, 0 otherwise; `error` is set
// when the file could not be written.
int RemoveUltraEditTools(const std::string& iniPath, std::string& error);

}  // namespace qm::cartlink
