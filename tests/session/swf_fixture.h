// Uncompressed SWF movies made by the tests from the published format: a header, a
// DefineButton2 whose action record pushes a value and calls GetURL, and the End tag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::test {

inline std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

inline std::string SwfTag(uint32_t code, const std::string& body, bool longHeader) {
    if (!longHeader && body.size() < 63) return Le16(code << 6 | static_cast<uint32_t>(body.size())) + body;
    return Le16(code << 6 | 0x3F) + Le32(static_cast<uint32_t>(body.size())) + body;
}

// A DefineButton2 body: one character record, one condition action record with Push and
// GetURL (url, target).
inline std::string DefineButton2Body(const std::string& url, const std::string& target) {
    std::string record = std::string(1, '\x0F') + Le16(2) + Le16(1) + std::string(1, '\0') + std::string(1, '\0');
    std::string push = std::string(1, '\x96') + Le16(3) + std::string("\0x\0", 3);
    std::string getUrlPayload = url + '\0' + target + '\0';
    std::string getUrl = std::string(1, '\x83') + Le16(static_cast<uint32_t>(getUrlPayload.size())) + getUrlPayload;
    std::string condition = Le16(0) + Le16(0x0008) + push + getUrl + std::string(1, '\0');
    uint32_t actionOffset = 2 + static_cast<uint32_t>(record.size()) + 1;
    return Le16(1) + std::string(1, '\0') + Le16(actionOffset) + record + std::string(1, '\0') + condition;
}

inline std::string SwfMovie(const std::string& url, const std::string& target, bool longHeader) {
    std::string tags = SwfTag(9, "\xFF\xFF\xFF", false);  // SetBackgroundColor
    tags += SwfTag(34, DefineButton2Body(url, target), longHeader);
    tags += SwfTag(1, "", false) + Le16(0);  // ShowFrame, End
    std::string movie = std::string("FWS\x06", 4) + Le32(0) + std::string(1, '\0') + Le16(12 << 8) + Le16(1) + tags;
    std::string length = Le32(static_cast<uint32_t>(movie.size()));
    movie.replace(4, 4, length);
    return movie;
}

// Walks every tag to End: true when each length fits and the lengths add up to the file's.
inline bool SwfLengthsConsistent(const std::string& movie) {
    auto u16 = [&](size_t at) { return static_cast<uint8_t>(movie[at]) | static_cast<uint8_t>(movie[at + 1]) << 8; };
    uint32_t declared = u16(4) | static_cast<uint32_t>(u16(6)) << 16;
    if (declared != movie.size()) return false;
    size_t at = 8 + 1 + 4;
    while (at + 2 <= movie.size()) {
        uint32_t header = u16(at), code = header >> 6, length = header & 0x3F;
        at += 2;
        if (length == 0x3F) {
            length = u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16;
            at += 4;
        }
        if (at + length > movie.size()) return false;
        at += length;
        if (code == 0) return at == movie.size();
    }
    return false;
}

}  // namespace qm::test
