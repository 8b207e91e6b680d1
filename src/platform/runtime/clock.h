// Wall-clock time and a monotonic tick for timers, behind one interface so that
// tests can run on a fake clock.
#pragma once

#include <cstdint>

namespace scrivex {

struct DateTime {
    int year = 1980;  // four digits
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;     // 0 to 23
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // The present local date and time.
    virtual DateTime now() const = 0;
    // Milliseconds on a clock that never goes backwards; drives the timers.
    virtual std::int64_t monotonicMs() const = 0;
};

class SystemClock final : public Clock {
  public:
    DateTime now() const override;
    std::int64_t monotonicMs() const override;
};

// A clock that moves only when told to; the date advances with the ticks.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(DateTime start = {1994, 3, 5, 14, 7, 0}) : start_(start) {}
    DateTime now() const override;
    std::int64_t monotonicMs() const override { return ms_; }
    // Sets the wall time; the monotonic tick keeps running from where it was.
    void set(DateTime t) {
        start_ = t;
        base_ = ms_;
    }
    void advance(std::int64_t ms) { ms_ += ms; }

  private:
    DateTime start_;
    std::int64_t ms_ = 0;
    std::int64_t base_ = 0;  // tick at which start_ was the time
};

}  // namespace scrivex
