// A small JSON writer for the command-line tool's records.
#include "cli/json.h"

#include <cstdio>

namespace qm::cli {

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    out += escape;
                } else {
                    // Bytes of 0x20 and up, including DEL and bytes above 127, are copied
                    // unchanged.
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// A null pointer gives the bare literal null, not a quoted string.
std::string JsonText(const char* text) { return text ? JsonString(text) : "null"; }

}  // namespace qm::cli
