#pragma once
// A serial device (or pseudo-terminal) driven through termios.
#include "platform/serial/Port.h"
#include "platform/time/Clock.h"

#include <memory>
#include <string>
#include <termios.h>

namespace platform::serial {

class TermiosPort final : public Port {
public:
    // Opens the device exclusively, raw 8N1 without flow control; null on failure with errno
    // in error (EBUSY when another process holds it).
    static std::unique_ptr<TermiosPort> Open(const std::string& path, int& error);
    ~TermiosPort() override;
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    bool GetState(LineSettings& settings) override;
    bool SetState(const LineSettings& settings) override;
    bool SetTimeouts(const Timeouts& timeouts) override;
    bool Read(std::span<std::uint8_t> buffer, std::size_t& got) override;
    bool Write(std::span<const std::uint8_t> bytes, std::size_t& written) override;
    bool Purge(unsigned flags) override;
    bool GetCts(bool& on) override;
    bool Close() override;

private:
    explicit TermiosPort(int fd, const termios& original);
    bool SetRtsLine(bool on);
    // Waits, bounded, until what was written has left the port.
    void WaitUntilSent();

    int fd_;
    termios original_;
    Timeouts timeouts_;
    bool rts_ = false;
    time::Duration characterTime_{};
    // When the last byte written will have left, by its time on the wire.
    time::TimePoint lineFreeAt_{};
};

}  // namespace platform::serial
