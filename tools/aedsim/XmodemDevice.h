#pragma once
// The device side of the XMODEM-CRC exchange as the host expects it: receives the command blocks
// and EOT, answers with a header block and the reply data, ends with EOT. Driven by the bytes it
// receives and the time they arrived; it answers through a send function with the time each
// answer leaves.
#include "tools/aedsim/DeviceModel.h"
#include "tools/aedsim/Faults.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace aedsim {

using TimePoint = std::chrono::time_point<std::chrono::steady_clock, std::chrono::nanoseconds>;

std::uint16_t Crc16(std::span<const std::uint8_t> data);

class XmodemDevice {
public:
    using Send = std::function<void(std::span<const std::uint8_t> bytes, TimePoint at)>;
    // Takes back what was sent to leave the device after `at` and has not left yet.
    using Withdraw = std::function<void(TimePoint at)>;
    XmodemDevice(DeviceModel& model, Faults& faults, Send send, Withdraw withdraw = nullptr);

    void Receive(std::span<const std::uint8_t> bytes, TimePoint at);

    // Completed exchanges, and every command block taken in (for tests).
    int Exchanges() const { return exchanges_; }
    const std::vector<Block>& LastCommand() const { return lastCommand_; }
    // The code of every command executed, in order.
    const std::vector<std::uint8_t>& CommandCodes() const { return commandCodes_; }
    int DuplicatesAcknowledged() const { return duplicates_; }

private:
    enum class State { Command, Reply, EndOfReply };
    void OnCommandByte(std::uint8_t b, TimePoint at);
    void OnFrame(TimePoint at);
    void OnEot(TimePoint at);
    void OnReplyByte(std::uint8_t b, TimePoint at);
    void SendBlock(std::size_t index, TimePoint at);
    void Reset();
    void Put(std::initializer_list<std::uint8_t> bytes, TimePoint at);
    // Whether the faults concern the exchange under way, and a counter's firing when they do.
    bool Applies() const;
    bool Fires(int& counter);

    DeviceModel& model_;
    Faults& faults_;
    Send send_;
    Withdraw withdraw_;
    State state_ = State::Command;
    std::vector<std::uint8_t> frame_;
    TimePoint lastByte_{};
    std::vector<Block> received_;
    std::vector<Block> lastCommand_;
    std::vector<std::uint8_t> commandCodes_;
    std::vector<std::vector<std::uint8_t>> replyBlocks_;  // header first
    std::size_t current_ = 0;
    int exchanges_ = 0;
    std::uint8_t command_ = 0;  // code of the exchange under way
    bool silentEnd_ = false;    // the reply's EOT is not coming
    int duplicates_ = 0;
};

}  // namespace aedsim
