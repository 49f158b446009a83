// Uncompressed SWF movies ("FWS"): finding the GetURL action of the first button definition
// and writing the movie again with a new link, every length field adjusted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace qm::session {

// Where the first DefineButton2's GetURL action lies in a movie.
struct SwfButton {
    size_t tagStart = 0;       // the tag's header
    size_t tagBody = 0;        // the tag's body (after its short or long header)
    size_t tagLength = 0;      // the body's length
    size_t actionStart = 0;    // the button's condition action record holding the GetURL
    size_t actionLength = 0;   // its length to the end of the tag or the next record
    bool hasGetUrl = false;
    size_t getUrlStart = 0;    // the GetURL action: code, 16-bit length, link and target
    size_t getUrlLength = 0;
    std::string url, target;
};

enum class SwfProblem { None, NotFws, Damaged, NoButton };

// Reads the movie's tags to the first DefineButton2 (code 34) and its actions to the first
// GetURL (0x83), stepping over Push (0x96) and other actions by their lengths. Every length
// is checked against the data: a movie that lies about a length is Damaged.
std::optional<SwfButton> FindSwfButton(const std::string& movie, SwfProblem* problem);

// The movie with the GetURL action replaced by one holding `url` and `target`; the lengths of
// the action record, the tag (its header grown to the long form when needed) and the file are
// adjusted by the difference.
std::string RewriteSwfLink(const std::string& movie, const SwfButton& button, const std::string& url,
                           const std::string& target);

}  // namespace qm::session
