/*
 * Supplies the date and the tick from the system's clocks; the fake clock instead derives its date
 * from the ticks passed since its start time was set.
 */
#include "platform/runtime/clock.h"

#include <chrono>
#include <ctime>

#include "platform/runtime/datetime.h"

namespace scrivex {

DateTime SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return DateTime{};
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::int64_t SystemClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

DateTime FakeClock::now() const {
    // Floor division, so that a tick moved backwards still gives a whole earlier second.
    std::int64_t elapsed = ms_ - base_;
    std::int64_t seconds = elapsed / 1000;
    // Division cuts towards zero: -1500 ms gives -1 with remainder -500, so one more comes off to
    // make -2.
    if (elapsed % 1000 < 0) --seconds;
    return addSeconds(start_, seconds);
}

}  // namespace scrivex
