// Today's date as numbers, read from the standard 24-character local time text.
#include "common/dates.h"

#include "platform/text.h"
#include "platform/local_time.h"

namespace qm {

namespace {

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The digit at `pos`; a blank, any other character or a short text count as 0.
int32_t DigitAt(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    char c = text[pos];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

int ParseYear2k(std::string_view timeText, int32_t& month, int32_t& day, int32_t& year) {
    if (timeText.size() >= 7) {
        std::string_view name = timeText.substr(4, 3);
        for (size_t i = 0; i < std::size(kMonths); ++i) {
            if (EqualsNoCase(name, kMonths[i])) {
                month = static_cast<int32_t>(i + 1);
                break;
            }
        }
    }
    day = DigitAt(timeText, 8) * 10 + DigitAt(timeText, 9);
    year = 0;
    for (size_t pos = 20; pos < 24; ++pos) year = year * 10 + DigitAt(timeText, pos);
    return 1;
}

std::time_t GetDate2k(int32_t& month, int32_t& day, int32_t& year) {
    std::time_t now = std::time(nullptr);
    ParseYear2k(platform::LocalTimeText(now), month, day, year);
    return now;
}

}  // namespace qm
