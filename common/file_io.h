// Whole-file reads shared by the engine, the pattern interpreter and the tool.
#pragma once

#include <optional>
#include <string>

namespace qm {

// The bytes of a file; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace qm
