// Whole-file reads shared by the engine, the pattern interpreter and the tool.
#include "common/file_io.h"

#include <fstream>
#include <sstream>

namespace qm {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return content.str();
}

}  // namespace qm
