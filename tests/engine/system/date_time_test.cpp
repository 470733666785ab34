#include "engine/system/date_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

using skidline::engine::DateTime;
using skidline::engine::localDateTime;

namespace {

// Sets the process's time zone for one test and puts the old one back.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (old_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", old_.c_str(), 1);
        tzset();
    }

  private:
    std::string old_;
};

struct ZoneCase {
    const char* zone;  // POSIX zone strings, so no time zone database is needed
    DateTime expected;
};

class LocalDateTime : public ::testing::TestWithParam<ZoneCase> {};

// 1704445387 seconds after 1970 is 5 January 2024, 09:03:07 UTC (1704412800 is that day's
// midnight, plus 9 h 3 min 7 s).
TEST_P(LocalDateTime, ShowsTheMomentInTheMachinesZone) {
    TimeZone zone(GetParam().zone);
    DateTime t = localDateTime(1704445387);
    const DateTime& e = GetParam().expected;
    EXPECT_EQ(t.year, e.year);
    EXPECT_EQ(t.month, e.month);
    EXPECT_EQ(t.day, e.day);
    EXPECT_EQ(t.hour, e.hour);
    EXPECT_EQ(t.minute, e.minute);
    EXPECT_EQ(t.second, e.second);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalDateTime,
    ::testing::Values(ZoneCase{"UTC0", {2024, 1, 5, 9, 3, 7}},
                      ZoneCase{"EST5", {2024, 1, 5, 4, 3, 7}},
                      // Ten hours behind UTC the moment is still on the day before.
                      ZoneCase{"HST10", {2024, 1, 4, 23, 3, 7}}));

}  // namespace
