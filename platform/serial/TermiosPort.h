#pragma once
// A serial device (or pseudo-terminal) driven through termios.
#include "platform/serial/Port.h"
#include "platform/time/Clock.h"

#include <memory>
#include <string>
#include <termios.h>

namespace platform::serial {

// The modem-control lines of an open terminal (TIOCMGET, TIOCMBIS, TIOCMBIC); replaceable, since
// a pseudo-terminal, where tests run, has none.
class ModemLines {
public:
    virtual ~ModemLines() = default;
    // The TIOCM_ bits of the lines; false with errno set when they cannot be read.
    virtual bool Get(int fd, int& bits) = 0;
    // Raises (or lowers) the lines given in bits; false with errno set.
    virtual bool Change(int fd, int bits, bool raise) = 0;
};

// The driver's queue of bytes written but not yet on the wire (TIOCOUTQ, tcflush TCOFLUSH);
// replaceable, so that a test can stand in for an adapter whose bytes take time to leave.
class OutputQueue {
public:
    virtual ~OutputQueue() = default;
    // The bytes still queued; false with errno set when the queue cannot be read.
    virtual bool Queued(int fd, int& bytes) = 0;
    // Drops what is still queued; false with errno set.
    virtual bool Discard(int fd) = 0;
};

class TermiosPort final : public Port {
public:
    // Opens the device exclusively, raw 8N1 without flow control; null on failure with errno
    // in error (EBUSY when another process holds it). The lines and the output queue are the
    // device's own unless given.
    static std::unique_ptr<TermiosPort> Open(const std::string& path, int& error,
                                             std::unique_ptr<ModemLines> lines = nullptr,
                                             std::unique_ptr<OutputQueue> queue = nullptr);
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
    bool HungUp() override;
    bool Close() override;

private:
    explicit TermiosPort(int fd, const termios& original);
    bool SetRtsLine(bool on);
    // Waits, bounded, until what was written has left the port.
    void WaitUntilSent();

    int fd_;
    termios original_;
    Timeouts timeouts_;
    std::unique_ptr<ModemLines> lines_;
    std::unique_ptr<OutputQueue> queue_;
    // RTS as last set: what a port without modem lines reports.
    bool rts_ = false;
    time::Duration characterTime_{};
    // When the last byte written will have left, by its time on the wire.
    time::TimePoint lineFreeAt_{};
};

}  // namespace platform::serial
