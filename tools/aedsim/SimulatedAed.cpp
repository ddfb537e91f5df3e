/*
 * Joins an XmodemDevice to the device side of a MemoryPort. Device output and withdrawals go to
 * the port, and host writes come back through the port's callback. Writes are dropped unless the
 * port's baud rate equals `rate`. A legacy attachment bypasses the protocol and only answers
 * carriage returns.
 */
#include "tools/aedsim/SimulatedAed.h"

#include "common/link/LegacyDevice.h"

namespace aedsim {
namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;

}  // namespace

SimulatedAed::SimulatedAed(platform::serial::MemoryPort& port, Attachment attachment)
    : legacyReply(qorvel::link::kLegacyDeviceName),
      port_(port),
      device_(
          model, faults,
          [&port](std::span<const std::uint8_t> bytes, TimePoint at) { port.DeviceSend(bytes, at); },
          [&port](TimePoint at) { port.WithdrawDeviceBytes(at); }) {
    Attach(attachment);
    port_.OnHostWrite([this](std::span<const std::uint8_t> bytes, platform::time::TimePoint at) {
        OnHostWrite(bytes, at);
    });
}

// Clearing the callback stops the port from calling into a destroyed object.
SimulatedAed::~SimulatedAed() { port_.OnHostWrite(nullptr); }

void SimulatedAed::Attach(Attachment attachment) {
    attachment_ = attachment;
    // Any earlier change to `rate` is overwritten here.
    rate = attachment == Attachment::Infrared ? 115200 : 19200;
    port_.SetCts(attachment != Attachment::Infrared);
}

void SimulatedAed::OnHostWrite(std::span<const std::uint8_t> bytes, platform::time::TimePoint at) {
    if (port_.Settings().baudRate != rate) return;
    if (attachment_ != Attachment::Legacy) {
        device_.Receive(bytes, at);
        return;
    }
    // A lone carriage return asks for the name; what follows a given name is the host's echo.
    if (bytes.size() == 1 && bytes[0] == kCarriageReturn) {
        ++legacyHandshakes;
        legacyEcho.clear();
        port_.DeviceSend(std::span(reinterpret_cast<const std::uint8_t*>(legacyReply.data()), legacyReply.size()), at);
    } else if (legacyHandshakes > 0) {
        legacyEcho.insert(legacyEcho.end(), bytes.begin(), bytes.end());
    }
}

}  // namespace aedsim
