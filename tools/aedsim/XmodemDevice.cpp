/*
 * Runs the device half of an XMODEM-CRC exchange one received byte at a time, routing each byte by
 * `state_`. In Command, bytes build 133-byte frames that OnFrame checks and stores as blocks. An
 * EOT hands those blocks to the model and turns its reply into padded blocks. In Reply, the host's
 * ACK or NAK moves through `replyBlocks_` or resends the current block via SendBlock. In
 * EndOfReply, the device waits for the host to acknowledge its EOT before Reset returns it to
 * Command. Fault counters, consulted through Fires, break individual steps along the way.
 */
#include "tools/aedsim/XmodemDevice.h"

#include <algorithm>

namespace aedsim {
namespace {

constexpr std::uint8_t SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18;
// SOH, block number, its complement, 128 data bytes and two CRC bytes: 1 + 1 + 1 + 128 + 2.
constexpr std::size_t kFrame = 133;
// A frame that stalls this long is abandoned, as a real receiver would time out.
constexpr auto kFrameGap = std::chrono::seconds(1);

}  // namespace

// Bit by bit, apart from the host's table-driven one, so that the two check each other.
std::uint16_t Crc16(std::span<const std::uint8_t> data) {
    // The CRC starts at 0 and shifts most significant bit first, so an empty span yields 0.
    std::uint16_t crc = 0;
    for (auto b : data) {
        crc ^= static_cast<std::uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

XmodemDevice::XmodemDevice(DeviceModel& model, Faults& faults, Send send, Withdraw withdraw)
    : model_(model), faults_(faults), send_(std::move(send)), withdraw_(std::move(withdraw)) {}

void XmodemDevice::Put(std::initializer_list<std::uint8_t> bytes, TimePoint at) {
    std::vector<std::uint8_t> v(bytes);
    send_(v, at);
}

// With no `onlyCommand` set, every exchange is affected; otherwise only the one whose first block
// carried that code.
bool XmodemDevice::Applies() const { return !faults_.onlyCommand || *faults_.onlyCommand == command_; }

// The `&&` means the counter is consulted only when the fault concerns the exchange under way.
bool XmodemDevice::Fires(int& counter) { return Applies() && Fire(counter); }

void XmodemDevice::Reset() {
    state_ = State::Command;
    silentEnd_ = false;
    frame_.clear();
    received_.clear();
    replyBlocks_.clear();
    current_ = 0;
}

void XmodemDevice::Receive(std::span<const std::uint8_t> bytes, TimePoint at) {
    for (auto b : bytes) {
        if (state_ == State::Command) OnCommandByte(b, at);
        else OnReplyByte(b, at);
        // Set after the byte is handled, so OnCommandByte compares against the previous byte's
        // arrival time.
        lastByte_ = at;
    }
}

void XmodemDevice::OnCommandByte(std::uint8_t b, TimePoint at) {
    // A partial frame older than a second is dropped, so this byte is judged as the start of a new
    // frame.
    if (!frame_.empty() && at - lastByte_ > kFrameGap) frame_.clear();
    if (frame_.empty()) {
        if (b == SOH) frame_.push_back(b);
        else if (b == EOT) OnEot(at);
        else if (b == CAN) received_.clear();
        return;  // anything else is line noise between frames
    }
    frame_.push_back(b);
    // Only SOH starts a frame, so every command frame is exactly `kFrame` bytes long.
    if (frame_.size() == kFrame) OnFrame(at);
}

void XmodemDevice::OnFrame(TimePoint at) {
    std::vector<std::uint8_t> frame;
    // Swapping empties `frame_` before any early return, so the next byte always starts a new
    // frame.
    frame.swap(frame_);
    // This is taken from the first data byte before the frame is validated, so faults filtered by
    // `onlyCommand` already apply to this frame.
    if (received_.empty()) command_ = frame[3];  // a command's first block names it
    if (Fires(faults_.silentCommandBlocks)) return;
    if (Fires(faults_.canCommand)) {
        Put({CAN, CAN}, at);
        received_.clear();
        return;
    }
    const std::uint8_t number = frame[1];
    auto data = std::span<const std::uint8_t>(frame).subspan(3, 128);
    const std::uint16_t crc = static_cast<std::uint16_t>(frame[131] << 8 | frame[132]);
    const std::uint8_t expected = static_cast<std::uint8_t>(received_.size() + 1);
    // The sum is computed as int and does not wrap: block 1 must carry 254.
    if (number + frame[2] != 255 || Crc16(data) != crc) {
        Put({NAK}, at);
        return;
    }
    // With 3 blocks stored, `expected` is 4, so a repeated block 3 is acknowledged but not stored
    // again.
    if (number == static_cast<std::uint8_t>(expected - 1) && !received_.empty()) {
        ++duplicates_;
        Put({ACK}, at);  // our ACK was lost: the host sent it again
        return;
    }
    if (number != expected || Fires(faults_.nakCommandBlocks)) {
        Put({NAK}, at);
        return;
    }
    Block block{};
    std::copy(data.begin(), data.end(), block.begin());
    received_.push_back(block);
    // The block is kept but no ACK goes out, so the host's resend takes the duplicate path above.
    if (Fires(faults_.loseAcks)) return;
    Put({ACK}, at);
}

void XmodemDevice::OnEot(TimePoint at) {
    if (Fires(faults_.ignoreEots)) return;
    if (Fires(faults_.canCanEots)) {
        Put({CAN, CAN}, at);
        received_.clear();
        return;
    }
    if (Fires(faults_.canThenAckEots)) Put({CAN, ACK}, at);
    else Put({ACK}, at);
    // An EOT with no blocks is still acknowledged, but nothing is executed.
    if (received_.empty()) return;
    lastCommand_ = received_;
    commandCodes_.push_back(received_[0][0]);
    Reply reply = model_.Execute(received_);
    received_.clear();
    if (Applies() && faults_.noReply) return;
    // A value of 0 leaves this off. The check ignores `onlyCommand`.
    if (faults_.headerOnlyReplyTo && lastCommand_[0][0] == faults_.headerOnlyReplyTo) reply.data.clear();
    if ((Applies() && faults_.emptyReply) || (faults_.emptyReplyTo && lastCommand_[0][0] == faults_.emptyReplyTo)) {
        // No blocks are sent: the EOT alone, after the delay, closes the reply.
        state_ = State::EndOfReply;
        Put({EOT}, at + faults_.replyDelay);
        return;
    }
    if (Applies() && faults_.wrongEcho) reply.header[0] = static_cast<std::uint8_t>(reply.header[0] ^ 0x40);

    // Every block is zero-padded to this size, and SendBlock frames the 1024-byte ones with STX.
    const std::size_t size = Applies() && faults_.longBlocks ? 1024 : 128;
    replyBlocks_.clear();
    auto add = [&](const Block& b) {
        std::vector<std::uint8_t> v(size, 0);
        std::copy(b.begin(), b.end(), v.begin());
        replyBlocks_.push_back(std::move(v));
    };
    add(reply.header);
    for (const auto& b : reply.data) add(b);
    state_ = State::Reply;
    current_ = 0;
    // Only the first block is delayed; each later block leaves at the time the host's ACK arrived.
    SendBlock(0, at + faults_.replyDelay);
}

void XmodemDevice::SendBlock(std::size_t index, TimePoint at) {
    if (Fires(faults_.canReply)) {
        Put({CAN, CAN}, at);
        Reset();
        return;
    }
    const auto& data = replyBlocks_[index];
    // The header is block 1, and numbers wrap after 255.
    const std::uint8_t number = static_cast<std::uint8_t>(index + 1);
    std::vector<std::uint8_t> frame;
    frame.reserve(data.size() + 5);
    frame.push_back(data.size() == 128 ? SOH : STX);
    frame.push_back(number);
    frame.push_back(static_cast<std::uint8_t>(255 - number));
    frame.insert(frame.end(), data.begin(), data.end());
    std::uint16_t crc = Crc16(data);
    if (Fires(faults_.corruptReplyCrc)) crc = static_cast<std::uint16_t>(crc ^ 0x5A5A);
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc));
    send_(frame, at);
}

void XmodemDevice::OnReplyByte(std::uint8_t b, TimePoint at) {
    if (b == CAN) {
        // The host gave up on the reply: what of it has not left yet (a slow reply) never does.
        if (withdraw_) withdraw_(at);
        Reset();
        return;
    }
    if (state_ == State::EndOfReply) {
        if (b == ACK) {
            ++exchanges_;
            Reset();
        } else if (b == NAK && !silentEnd_) {
            Put({EOT}, at);
        } else if (b == SOH && !faults_.awaitEotAck) {
            // The host went on to its next command: the acknowledgement of our EOT was lost on
            // the way (a purge before the next frame discards what was not yet sent).
            if (!silentEnd_) ++exchanges_;
            Reset();
            // The SOH is fed back in so the next command's frame is not lost. With `awaitEotAck`,
            // that SOH and the rest of its frame fall through and are ignored.
            OnCommandByte(b, at);
        }
        return;
    }
    if (b == NAK) {
        // Ends the reply with EOT instead of resending the block.
        if (Fires(faults_.giveUpOnNak)) {
            state_ = State::EndOfReply;
            Put({EOT}, at);
            return;
        }
        SendBlock(current_, at);
    } else if (b == ACK) {
        if (Fires(faults_.duplicateReplyBlocks)) {
            SendBlock(current_, at);  // as if the ACK had been lost
            return;
        }
        if (++current_ < replyBlocks_.size()) {
            SendBlock(current_, at);
        } else {
            state_ = State::EndOfReply;
            // With `silentEnd_` set, NAKs provoke no EOT, and a following SOH resets the device
            // without counting the exchange.
            silentEnd_ = Fires(faults_.noEndOfReply);
            if (!silentEnd_) Put({EOT}, at);
        }
    }
}

}  // namespace aedsim
