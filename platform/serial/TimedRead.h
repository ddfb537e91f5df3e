#pragma once
// The Windows read time-out rules on top of any byte source, so that the real port and the
// in-memory port wait alike and the rules are tested once with a manual clock.
#include "platform/serial/Port.h"
#include "platform/time/Clock.h"

#include <optional>

namespace platform::serial {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies the bytes that have arrived, up to buffer.size(), without waiting; -1 on error
    // (errno set).
    virtual long ReadAvailable(std::span<std::uint8_t> buffer) = 0;
    // Blocks until a byte may be read or the deadline passes (none: no limit); false on error.
    virtual bool WaitReadable(std::optional<time::TimePoint> deadline) = 0;
};

// Reads with the time-outs; false only when the source failed (got holds what arrived).
bool ReadWithTimeouts(ByteSource& source, time::Clock& clock, const Timeouts& timeouts,
                      std::span<std::uint8_t> buffer, std::size_t& got, int& error);

}  // namespace platform::serial
