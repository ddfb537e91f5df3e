#pragma once
// The monotonic clock that every wait of the link is measured on, behind an interface so that
// tests can run time-outs without sleeping.
#include <chrono>
#include <cstdint>
#include <mutex>

namespace platform::time {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
    // Blocks the caller until the clock reads at least `until`; never returns early.
    virtual void SleepUntil(TimePoint until) = 0;

    void SleepFor(Duration d) { SleepUntil(Now() + d); }
};

// The system's monotonic clock; sleeps with clock_nanosleep on an absolute deadline so that
// signals cannot shorten a sleep.
class SteadyClock final : public Clock {
public:
    TimePoint Now() const override;
    void SleepUntil(TimePoint until) override;
};

// The process's shared real clock.
Clock& SystemClock();

// A clock that only moves when someone sleeps on it or advances it: every sleep returns at once
// with the clock set to its deadline.
class ManualClock final : public Clock {
public:
    TimePoint Now() const override;
    void SleepUntil(TimePoint until) override;
    void Advance(Duration d);

private:
    mutable std::mutex mutex_;
    TimePoint now_{std::chrono::hours(1)};
};

// Milliseconds between two points, as the link's time-outs are written.
inline double MillisecondsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace platform::time
