#pragma once
// The local date and time, for file names and anything else that shows the wall clock. Code
// asks a DateTimeSource, so tests and the harness can fix the time.

#include <ctime>

namespace skidline::engine {

struct DateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;  // 0 to 60 (a leap second)
};

// The local date and time at a moment given in seconds since 1970 (UTC), in the machine's
// time zone.
DateTime localDateTime(std::time_t moment);

class DateTimeSource {
  public:
    virtual ~DateTimeSource() = default;
    virtual DateTime now() const = 0;
};

// The machine's wall clock in its time zone.
class LocalTimeSource final : public DateTimeSource {
  public:
    DateTime now() const override;
};

// Always the same moment, until told another.
class FixedTimeSource final : public DateTimeSource {
  public:
    explicit FixedTimeSource(DateTime moment) : moment_(moment) {}
    DateTime now() const override { return moment_; }
    void set(DateTime moment) { moment_ = moment; }

  private:
    DateTime moment_;
};

}  // namespace skidline::engine
