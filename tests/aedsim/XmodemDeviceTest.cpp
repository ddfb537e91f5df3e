// The simulated AED's side of an exchange, byte by byte.
#include "tools/aedsim/XmodemDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t SOH = 0x01, EOT = 0x04, ACK = 0x06;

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

}  // namespace
