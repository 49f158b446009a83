// The SWF tag walk and the rewrite of a button's GetURL action.
#include "session/swf_movie.h"

#include <cstdint>

namespace qm::session {

namespace {

// Every SWF integer is little-endian; SWF tag code 34 is DefineButton2 and action code 0x83 is
// GetURL.
constexpr int kDefineButton2 = 34;
constexpr uint8_t kGetUrl = 0x83;
constexpr size_t kHeaderFixed = 8;  // "FWS", version, 32-bit file length

// Reads little-endian: bytes 0x34 0x12 give 0x1234. The caller must make sure at+1 lies inside the
// data.
uint32_t Read16(const std::string& data, size_t at) {
    return static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8;
}

// Two 16-bit halves, low half first, as SWF stores its 32-bit lengths.
uint32_t Read32(const std::string& data, size_t at) {
    return Read16(data, at) | Read16(data, at + 2) << 16;
}

// Writes only the low 16 bits of value, low byte first, over bytes already present in data.
void Put16(std::string& data, size_t at, uint32_t value) {
    data[at] = static_cast<char>(value & 0xFF);
    data[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& data, size_t at, uint32_t value) {
    Put16(data, at, value & 0xFFFF);
    Put16(data, at + 2, value >> 16);
}

// The first tag after the header: the frame rectangle's size comes from its first 5 bits.
std::optional<size_t> FirstTag(const std::string& movie) {
    // The 8 fixed bytes and the rectangle's first byte must exist before the bit count can be
    // read.
    if (movie.size() < kHeaderFixed + 1) return std::nullopt;
    // The top 5 bits of the rectangle's first byte give the width of each of its four coordinates.
    size_t bits = static_cast<uint8_t>(movie[kHeaderFixed]) >> 3;
    // For example, 15 bits per coordinate gives 5 + 60 = 65 bits, which rounds up to 9 bytes.
    size_t rectBytes = (5 + 4 * bits + 7) / 8;
    size_t first = kHeaderFixed + rectBytes + 4;  // frame rate and frame count
    // A movie that ends right after the header gives a position at its end; the tag walk then
    // finds no tag and reports Damaged.
    if (first > movie.size()) return std::nullopt;
    return first;
}

// The actions of one condition record from `at` to `end`: the GetURL, if any.
bool ScanActions(const std::string& movie, size_t at, size_t end, SwfButton* button) {
    // Action code 0 ends the record's list. Reaching `end` without it also counts as success with
    // no GetURL.
    while (at < end) {
        uint8_t code = static_cast<uint8_t>(movie[at]);
        if (code == 0) return true;
        size_t length = 0;
        // Codes 0x80 and above carry a 16-bit length after the code byte; lower codes are one byte
        // alone.
        if (code >= 0x80) {
            if (at + 3 > end) return false;
            length = Read16(movie, at + 1);
            if (at + 3 + length > end) return false;
        }
        if (code == kGetUrl) {
            // The payload is url NUL target NUL. Both terminators must lie inside the declared
            // length, or the record is refused.
            std::string_view payload(movie.data() + at + 3, length);
            size_t urlEnd = payload.find('\0');
            if (urlEnd == std::string_view::npos) return false;
            size_t targetEnd = payload.find('\0', urlEnd + 1);
            if (targetEnd == std::string_view::npos) return false;
            button->hasGetUrl = true;
            button->getUrlStart = at;
            // Covers the whole action, including the code and length bytes, so that RewriteSwfLink
            // can replace it in one piece.
            button->getUrlLength = 3 + length;
            button->url = std::string(payload.substr(0, urlEnd));
            button->target = std::string(payload.substr(urlEnd + 1, targetEnd - urlEnd - 1));
            return true;
        }
        at += code >= 0x80 ? 3 + length : 1;
    }
    return true;
}

// The condition action records of a DefineButton2 body.
bool ScanButton(const std::string& movie, SwfButton* button) {
    size_t body = button->tagBody, end = body + button->tagLength;
    // The body needs the 2-byte character id, a flags byte and the 2-byte action offset, which
    // sits at body+3.
    if (button->tagLength < 5) return false;
    size_t offsetField = body + 3;
    uint32_t actionOffset = Read16(movie, offsetField);
    // An offset of 0 means the button has no condition actions. That is success, with hasGetUrl
    // left false.
    if (actionOffset == 0) return true;
    // The offset counts from the offset field itself, not from the start of the body.
    size_t record = offsetField + actionOffset;
    while (record + 4 <= end) {
        // Each condition record starts with its own 16-bit size (0 for the last record) and 2
        // bytes of conditions, so its actions begin at record+4.
        uint32_t size = Read16(movie, record);
        size_t recordEnd = size == 0 ? end : record + size;
        if (recordEnd > end || (size != 0 && size < 4)) return false;
        // These fields are overwritten for each record, so after a hit they describe the record
        // that holds the GetURL.
        button->actionStart = record;
        button->actionLength = recordEnd - record;
        if (!ScanActions(movie, record + 4, recordEnd, button)) return false;
        if (button->hasGetUrl || size == 0) return true;
        record = recordEnd;
    }
    // Records ran out without a GetURL. Fewer leftover bytes than a record header are accepted.
    return record == end || record + 4 > end;
}

}  // namespace

std::optional<SwfButton> FindSwfButton(const std::string& movie, SwfProblem* problem) {
    *problem = SwfProblem::None;
    // Any other signature, including a compressed movie's, gives NotFws.
    if (movie.compare(0, 3, "FWS") != 0) {
        *problem = SwfProblem::NotFws;
        return std::nullopt;
    }
    auto first = FirstTag(movie);
    if (!first || Read32(movie, 4) > movie.size() + 0u) {
        *problem = SwfProblem::Damaged;
        return std::nullopt;
    }
    // A tag header is 16 bits: the code is in the top 10 and the length in the low 6. For example,
    // 0x08BF gives code 34 and length 0x3F, so a 32-bit length follows.
    for (size_t at = *first; at + 2 <= movie.size();) {
        uint32_t header = Read16(movie, at);
        size_t code = header >> 6, length = header & 0x3F, body = at + 2;
        if (length == 0x3F) {
            if (body + 4 > movie.size()) break;
            length = Read32(movie, body);
            body += 4;
        }
        // This is written as a subtraction so that a huge length cannot wrap the sum; body never
        // exceeds the size at this point.
        if (length > movie.size() - body) break;
        // An End tag (code 0) came before any DefineButton2.
        if (code == 0) {
            *problem = SwfProblem::NoButton;
            return std::nullopt;
        }
        if (code == kDefineButton2) {
            SwfButton button;
            button.tagStart = at;
            button.tagBody = body;
            button.tagLength = length;
            // Only the first DefineButton2 is examined. It is returned even without a GetURL, so
            // callers must check hasGetUrl.
            if (!ScanButton(movie, &button)) break;
            return button;
        }
        at = body + length;
    }
    *problem = SwfProblem::Damaged;
    return std::nullopt;
}

// `button` must come from FindSwfButton on this same movie and have hasGetUrl set, because
// getUrlStart and actionStart are used as offsets.
std::string RewriteSwfLink(const std::string& movie, const SwfButton& button, const std::string& url,
                           const std::string& target) {
    std::string action(3, '\0');
    action[0] = static_cast<char>(kGetUrl);
    // For example, url "a" and target "_b" give a 5-byte payload and an 8-byte action.
    std::string payload = url + '\0' + target + '\0';
    Put16(action, 1, static_cast<uint32_t>(payload.size()));
    action += payload;
    // This is signed because the new action may be shorter than the old one.
    long difference = static_cast<long>(action.size()) - static_cast<long>(button.getUrlLength);
    std::string body = movie.substr(button.tagBody, button.tagLength);
    size_t inBody = button.getUrlStart - button.tagBody;
    body.replace(inBody, button.getUrlLength, action);
    size_t record = button.actionStart - button.tagBody;
    // A last record (size 0) runs to the end of the tag and has no size to adjust.
    if (uint32_t size = Read16(body, record); size != 0) Put16(body, record, static_cast<uint32_t>(size + difference));
    std::string header(2, '\0');
    // A body of 63 bytes or more needs the long header with a 32-bit length.
    if (body.size() < 0x3F) {
        Put16(header, 0, kDefineButton2 << 6 | static_cast<uint32_t>(body.size()));
    } else {
        Put16(header, 0, kDefineButton2 << 6 | 0x3F);
        header.resize(6);
        Put32(header, 2, static_cast<uint32_t>(body.size()));
    }
    // The old header, short or long, is dropped and rebuilt, so any change in header size is part
    // of the length difference below.
    std::string out = movie.substr(0, button.tagStart) + header + body + movie.substr(button.tagBody + button.tagLength);
    // The stored file length moves by exactly the amount the data grew or shrank.
    Put32(out, 4, static_cast<uint32_t>(Read32(movie, 4) + out.size() - movie.size()));
    return out;
}

}  // namespace qm::session
