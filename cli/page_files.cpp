// Shared parts of the page commands: page files, records as JSON, page blocks, progress.
#include "cli/page_files.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "cli/json.h"
#include "engine/model/markers.h"
#include "platform/text.h"

namespace qm::cli {

namespace {

// A link block ends at most this many bytes after its "<", so a link with no "</A>" close by
// cannot take in the rest of the page.
constexpr size_t kLinkLimit = 2000;
constexpr size_t kProgressThreshold = 3;  // more files than this draw a bar

// Names of the record values by position: value i of a record becomes the key kValueNames[i]. The
// 34 names cover the long record, and the 32-value record uses the first 31.
constexpr const char* kValueNames[] = {
    "processingURL", "siteDirectory", "merchantID", "id", "description", "taxable", "price",
    "attribute1Title", "attribute1Options", "attribute2Title", "attribute2Options",
    "attribute3Title", "attribute3Options", "shippingAmount", "shippingMeasure", "maxQtyDigits",
    "buttonFilename", "extraText2", "extraText3", "extraText4", "extraText5", "extraText1",
    "imageFilename", "imageWidth", "imageHeight", "extraText6", "extraText7", "buyMethod",
    "quantityMethod", "noRepeat", "qty", "popupWidth", "popupHeight", "reviewCheckoutTarget"};

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view text) {
    // The temporary file sits beside the target so the rename stays in one directory. The target
    // is untouched until the rename succeeds.
    std::string temporary = path + ".qmtmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing inside the inner scope reports write errors before the stream closes. The file
        // must be closed before it is renamed.
        if (!file.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    // On a failed rename the temporary file is removed and the old page stays as it was.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> RecordValues(std::string_view record) {
    std::vector<std::string> values;
    // A record must start and end with a quote; anything else gives no values, which RecordJson
    // turns into a message.
    if (record.size() < 2 || record.front() != '"' || record.back() != '"') return values;
    size_t pos = 1;
    while (true) {
        // Values are split at each `","`. For `"a","b"` (7 bytes) the separator is found at 2,
        // giving "a"; pos becomes 5, and the last value takes 7-1-5 = 1 byte, "b". Quotes inside a
        // value are kept as they are.
        size_t end = record.find("\",\"", pos);
        if (end == std::string_view::npos) {
            values.emplace_back(record.substr(pos, record.size() - 1 - pos));
            return values;
        }
        values.emplace_back(record.substr(pos, end - pos));
        pos = end + 3;
    }
}

std::string RecordJson(std::string_view record) {
    std::vector<std::string> values = RecordValues(record);
    // Only records of 32 or 34 values have names. Any other count, including none, returns the raw
    // text under "message".
    if (values.size() != 32 && values.size() != 34) return "{\"message\":" + JsonString(record) + "}";
    // An error record is reported by its first value alone; the other values are dropped.
    if (values[0].starts_with("ERROR_")) return "{\"error\":" + JsonString(values[0]) + "}";
    std::string json = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (values.size() == 32 && i == 31) break;  // always empty in the page record
        if (i) json += ',';
        json += '"';
        json += kValueNames[i];
        json += "\":";
        json += JsonString(values[i]);
    }
    return json + "}";
}

// Scans each "<" in turn. When a form or link is taken, scanning resumes after its end, so links
// inside a form are not separate blocks.
std::vector<PageBlock> PageBlocks(std::string_view page) {
    std::vector<PageBlock> blocks;
    size_t pos = 0;
    while ((pos = page.find('<', pos)) != std::string_view::npos) {
        if (StartsWithNoCase(page, pos, markers::kCommentStart)) {  // commented-out code is no button
            pos = markers::CommentEnd(page, pos);
            continue;
        }
        if (StartsWithNoCase(page, pos, "<FORM")) {
            size_t end = FindNoCase(page, "</FORM>", pos);
            // 7 is the length of "</FORM>". A form with no close runs to the end of the page.
            end = end == std::string_view::npos ? page.size() : end + 7;
            blocks.push_back({pos, page.substr(pos, end - pos), true});
            pos = end;
            continue;
        }
        // Only "<A" followed by a space, CR or LF counts, so "<ABBR" and a bare "<A>" are skipped.
        if (pos + 2 < page.size() && ToLowerAscii(page[pos + 1]) == 'a' &&
            (page[pos + 2] == ' ' || page[pos + 2] == '\r' || page[pos + 2] == '\n')) {
            size_t window = std::min(page.size(), pos + kLinkLimit);
            // The search for "</A>" sees only the window. Beyond it the link is cut at the
            // window's end; otherwise it ends after the 4-byte close.
            size_t end = FindNoCase(page.substr(0, window), "</A>", pos);
            end = end == std::string_view::npos ? window : end + 4;
            blocks.push_back({pos, page.substr(pos, end - pos), false});
            pos = end;
            continue;
        }
        ++pos;
    }
    return blocks;
}

// The bar is drawn only for more than 3 files and when standard error (descriptor 2) is a
// terminal.
Progress::Progress(size_t total) : total_(total), show_(total > kProgressThreshold && isatty(2)) {}

// "\r" returns to the start of the line and ESC[K erases it, leaving no half bar behind.
Progress::~Progress() {
    if (show_) std::fprintf(stderr, "\r\033[K");
}

void Progress::Step(const std::string& file) {
    ++done_;
    if (!show_) return;
    constexpr int kWidth = 30;
    // For 3 of 9 files done, 30*3/9 = 10 '#' signs are drawn and 20 spaces follow.
    int filled = static_cast<int>(kWidth * done_ / total_);
    // Names over 40 characters keep their last 37, after "...", so the shown name is 40 characters
    // long.
    std::string shown = file.size() > 40 ? "..." + file.substr(file.size() - 37) : file;
    // "%.*s" prints the first `filled` signs of the 30-sign string, and "%*s" pads the rest of the
    // bar with spaces.
    std::fprintf(stderr, "\r\033[K[%.*s%*s] %zu/%zu %s", filled, "##############################",
                 kWidth - filled, "", done_, total_, shown.c_str());
    std::fflush(stderr);
}

}  // namespace qm::cli
