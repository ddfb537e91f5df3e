/*
 * Applies the Windows read time-out rules to any ByteSource. It first takes whatever has already
 * arrived without waiting. Only when nothing is available does it work out a deadline and ask the
 * source to wait. All times come from the injected clock.
 */
#include "platform/serial/TimedRead.h"

#include <algorithm>
#include <cerrno>

namespace platform::serial {

bool ReadWithTimeouts(ByteSource& source, time::Clock& clock, const Timeouts& timeouts,
                      std::span<std::uint8_t> buffer, std::size_t& got, int& error) {
    using std::chrono::milliseconds;
    got = 0;
    if (buffer.empty()) return true;
    const auto start = clock.Now();
    std::optional<time::TimePoint> total;
    // The total limit is fixed at the start from the buffer size, e.g. multiplier 2, a 10-byte
    // buffer and constant 50 end the read 70 ms after start.
    if (timeouts.readTotalMultiplier || timeouts.readTotalConstant) {
        total = start + milliseconds(std::uint64_t{timeouts.readTotalMultiplier} * buffer.size() +
                                     timeouts.readTotalConstant);
    }
    time::TimePoint lastByte{};
    while (got < buffer.size()) {
        long n = source.ReadAvailable(buffer.subspan(got));
        if (n < 0) {
            error = errno;
            return false;
        }
        auto now = clock.Now();
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            lastByte = now;
            continue;
        }
        std::optional<time::TimePoint> deadline = total;
        // The interval limit counts only after a first byte, so an empty line waits for the total
        // limit alone, or without end when neither limit is set.
        if (timeouts.readInterval && got > 0) {
            auto gap = lastByte + milliseconds(timeouts.readInterval);
            deadline = deadline ? std::min(*deadline, gap) : gap;
        }
        // A passed deadline ends the read as a success with the short count in got.
        if (deadline && now >= *deadline) break;
        if (!source.WaitReadable(deadline)) {
            error = errno;
            return false;
        }
    }
    return true;
}

}  // namespace platform::serial
