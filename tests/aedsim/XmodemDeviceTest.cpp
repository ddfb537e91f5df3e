// The simulated AED's side of an exchange, byte by byte.
#include "tools/aedsim/XmodemDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t SOH = 0x01, EOT = 0x04, ACK = 0x06, CAN = 0x18;

Bytes CommandFrame(std::uint8_t command) {
    aedsim::Block data{};
    data[0] = command;
    Bytes frame{SOH, 1, 254};
    frame.insert(frame.end(), data.begin(), data.end());
    const std::uint16_t crc = aedsim::Crc16(data);
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc));
    return frame;
}

// A host purges its output before each frame, which may drop the acknowledgement of the last
// reply's EOT: the next command must still be served.
TEST(XmodemDevice, ANewCommandEndsAReplyWhoseLastAcknowledgementWasLost) {
    aedsim::DeviceModel model;
    aedsim::Faults faults;
    Bytes out;
    aedsim::XmodemDevice device(model, faults, [&out](std::span<const std::uint8_t> bytes, aedsim::TimePoint) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    });
    const aedsim::TimePoint t{};
    const Bytes get = CommandFrame(0x11);
    device.Receive(get, t);
    device.Receive(Bytes{EOT}, t);
    device.Receive(Bytes{ACK}, t);  // header
    device.Receive(Bytes{ACK}, t);  // record
    ASSERT_EQ(out.back(), EOT);
    // Our ACK of that EOT never arrives; the next command does.
    out.clear();
    device.Receive(get, t);
    EXPECT_EQ(out, Bytes{ACK});
    EXPECT_EQ(device.Exchanges(), 1);
    device.Receive(Bytes{EOT}, t);
    EXPECT_EQ(device.CommandCodes(), (Bytes{0x11, 0x11}));
}

// A device that answers slowly sends its reply after the delay; the host's cancel sequence
// before then takes back what has not left, and the next command is served as usual.
TEST(XmodemDevice, ASlowReplyComesAfterItsDelayUnlessTheHostCancelsIt) {
    aedsim::DeviceModel model;
    aedsim::Faults faults;
    faults.replyDelay = std::chrono::milliseconds(900);
    struct Sent {
        std::uint8_t first;
        aedsim::TimePoint at;
    };
    std::vector<Sent> queued;
    aedsim::XmodemDevice device(
        model, faults,
        [&queued](std::span<const std::uint8_t> bytes, aedsim::TimePoint at) { queued.push_back({bytes[0], at}); },
        [&queued](aedsim::TimePoint at) {
            std::erase_if(queued, [at](const Sent& s) { return s.at > at; });
        });
    const aedsim::TimePoint t{};
    const Bytes get = CommandFrame(0x11);
    device.Receive(get, t);
    device.Receive(Bytes{EOT}, t);
    ASSERT_EQ(queued.size(), 3u);  // the frame's ACK, the EOT's ACK, the reply's first block
    EXPECT_EQ(queued[2].first, SOH);
    EXPECT_EQ(queued[2].at, t + std::chrono::milliseconds(900));

    device.Receive(Bytes(5, CAN), t + std::chrono::milliseconds(300));
    EXPECT_EQ(queued.size(), 2u) << "the reply was taken back";
    queued.clear();
    const aedsim::TimePoint later = t + std::chrono::seconds(1);
    device.Receive(get, later);
    device.Receive(Bytes{EOT}, later);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[2].at, later + std::chrono::milliseconds(900));
    EXPECT_EQ(device.CommandCodes(), (Bytes{0x11, 0x11}));
}

}  // namespace
