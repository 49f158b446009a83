// Dates read from the 24-character local time text.
#include <gtest/gtest.h>

#include <ctime>

#include "common/dates.h"
#include "platform/local_time.h"

namespace qm {
namespace {

// The month, day and year expected from one text.
struct DateCase {
    const char* text;
    int32_t month, day, year;
};

// Each text must give result 1 and all three parts. The cases cover a blank tens digit in the day,
// a lowercase month name, and the leap day of 2000.
TEST(ParseYear2k, ReadsMonthDayAndYear) {
    const DateCase cases[] = {
        {"Wed Jun 30 21:49:08 1993", 6, 30, 1993},
        {"Sun Jan  7 00:00:00 2001", 1, 7, 2001},   // blank tens digit of the day
        {"Mon dec 31 23:59:59 2099", 12, 31, 2099}, // month compared without case
        {"Fri Feb 29 12:00:00 2000", 2, 29, 2000},
    };
    for (const DateCase& c : cases) {
        int32_t month = 0, day = 0, year = 0;
        EXPECT_EQ(ParseYear2k(c.text, month, day, year), 1);
        EXPECT_EQ(month, c.month) << c.text;
        EXPECT_EQ(day, c.day) << c.text;
        EXPECT_EQ(year, c.year) << c.text;
    }
}

// An unknown month name leaves month at its previous 5, while day and year are still read. A
// three-character text writes none of the parts, as day and year stay 0.
TEST(ParseYear2k, UnknownMonthLeavesMonthAndShortTextIsSafe) {
    int32_t month = 5, day = 0, year = 0;
    ParseYear2k("Wed Xyz 12 10:00:00 2020", month, day, year);
    EXPECT_EQ(month, 5);
    EXPECT_EQ(day, 12);
    EXPECT_EQ(year, 2020);
    ParseYear2k("Wed", month, day, year);  // no read past the text
    EXPECT_EQ(month, 5);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(year, 0);
}

// The test compares against localtime_r of the time that GetDate2k returns, so that two separate
// clock reads cannot fall on either side of midnight. The check on LocalTimeText confirms the
// 24-character form that ParseYear2k reads.
TEST(GetDate2k, AgreesWithTheClock) {
    int32_t month = 0, day = 0, year = 0;
    std::time_t now = GetDate2k(month, day, year);
    std::tm parts{};
    localtime_r(&now, &parts);
    EXPECT_EQ(month, parts.tm_mon + 1);
    EXPECT_EQ(day, parts.tm_mday);
    EXPECT_EQ(year, parts.tm_year + 1900);
    EXPECT_EQ(platform::LocalTimeText(now).size(), 24u);
}

}  // namespace
}  // namespace qm
