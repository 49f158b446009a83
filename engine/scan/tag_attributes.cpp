// Reading the attributes of one tag: values in double quotes, single quotes or bare.
#include "engine/scan/tag_attributes.h"

#include "engine/scan/character_references.h"

namespace qm {

std::string DecodeQuotes(std::string_view value, bool utf8) {
    if (value.find('&') == std::string_view::npos) return std::string(value);
    return DecodeCharacterReferences(value, utf8);
}

}  // namespace qm
