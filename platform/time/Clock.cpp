/*
 * The system's monotonic clock sleeps on absolute deadlines, with one shared instance; the manual
 * clock, guarded by a mutex, moves only when slept on or advanced.
 */
#include "platform/time/Clock.h"

#include <cerrno>
#include <ctime>

namespace platform::time {

TimePoint SteadyClock::Now() const {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return TimePoint(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

void SteadyClock::SleepUntil(TimePoint until) {
    auto ns = until.time_since_epoch().count();
    // A deadline at or before the clock's zero has already passed.
    if (ns <= 0) return;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    // A signal ends the sleep with EINTR; sleeping again on the same absolute deadline keeps the
    // wait whole.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

TimePoint ManualClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::SleepUntil(TimePoint until) {
    std::lock_guard lock(mutex_);
    if (until > now_) now_ = until;
}

void ManualClock::Advance(Duration d) {
    std::lock_guard lock(mutex_);
    now_ += d;
}

}  // namespace platform::time
