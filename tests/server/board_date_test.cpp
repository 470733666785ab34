// Board dates read M/D/YYYY h:mm:ss AM|PM in UTC: no leading zeros on month, day and hour,
// midnight and noon as 12.

#include "board_answer.h"

#include <gtest/gtest.h>

namespace skidline::board {
namespace {

TEST(BoardDate, ReadsMonthDayYearAndTwelveHourTimeInUtc) {
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "1/1/1970 12:00:00 AM"},      // midnight is 12 AM
        {43200, "1/1/1970 12:00:00 PM"},  // noon is 12 PM
        {1767225600 + 3599, "1/1/2026 12:59:59 AM"},
        {1767225600 + 13 * 3600 + 5, "1/1/2026 1:00:05 PM"},
        {1783168205, "7/4/2026 12:30:05 PM"},
        {1798761599, "12/31/2026 11:59:59 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDate(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace skidline::board
