#pragma once
// A serial port as the link uses it: line settings, Windows-style read and write time-outs,
// purge, and the two modem lines the link touches (CTS in, RTS out).
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::serial {

enum class Parity : std::uint8_t { None, Odd, Even };

struct LineSettings {
    std::uint32_t baudRate = 9600;
    std::uint8_t dataBits = 8;
    Parity parity = Parity::None;
    std::uint8_t stopBits = 1;
    // RTS raised while set. Read as the line is; a port without modem lines reports what was
    // last set.
    bool rtsEnabled = false;
};

// Time-outs in milliseconds with the meaning Windows gives them; 0 leaves a limit unused.
// A read ends when the buffer is full, when the gap after a received byte exceeds the interval,
// or when multiplier x count + constant have passed; it then reports what arrived.
struct Timeouts {
    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;
};

enum PurgeFlags : unsigned {
    PURGE_TXABORT = 0x1,
    PURGE_RXABORT = 0x2,
    PURGE_TXCLEAR = 0x4,
    PURGE_RXCLEAR = 0x8,
};

class Port {
public:
    virtual ~Port() = default;

    virtual bool GetState(LineSettings& settings) = 0;
    virtual bool SetState(const LineSettings& settings) = 0;
    virtual bool SetTimeouts(const Timeouts& timeouts) = 0;
    // Both return false only on an error; a time-out is a success with a short count.
    virtual bool Read(std::span<std::uint8_t> buffer, std::size_t& got) = 0;
    virtual bool Write(std::span<const std::uint8_t> bytes, std::size_t& written) = 0;
    virtual bool Purge(unsigned flags) = 0;
    // False when the line status cannot be read; a port without modem lines reports CTS off.
    virtual bool GetCts(bool& on) = 0;
    // The device went away (a USB adapter unplugged, the far side of a pseudo-terminal closed):
    // every later operation fails, and only closing the port is left.
    virtual bool HungUp() = 0;
    // Releases the port; false when closing failed (the port is released all the same).
    virtual bool Close() = 0;

    // errno of the last failed operation.
    int LastError() const { return lastError_; }

protected:
    bool Fail(int error) {
        lastError_ = error;
        return false;
    }

private:
    int lastError_ = 0;
};

}  // namespace platform::serial
