// The pattern-file interpreter: fills a page template with pattern variables.
// Its rules are written down in pattern/PATTERNS.md.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pattern/name_value_list.h"

namespace qm {

// Reads an included pattern file by name; nothing when it cannot be read.
using PatternLoader = std::function<std::optional<std::string>(const std::string& name)>;

// Expands one pattern text: "<!!Name>" references, "<!!SpecialSet:Name=Value>", and the
// "~if", "~elseif", "~else", "~endif" and "~include" command lines. `variables` may be
// changed by "<!!SpecialSet:".
std::string ExpandPattern(std::string_view pattern, NameValueList& variables,
                          const PatternLoader& load);

struct PatternOutcome {
    bool written = false;
    std::string error;  // why nothing was written
};

// Processes the pattern file `patternPath` into `outputPath`: the old output is deleted first,
// a file is never written over the pattern itself, and included files are read from the
// pattern's folder.
PatternOutcome ProcessPatternFile(const std::string& patternPath, const std::string& outputPath,
                                  NameValueList& variables);

}  // namespace qm
