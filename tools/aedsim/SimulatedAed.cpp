#include "tools/aedsim/SimulatedAed.h"

namespace aedsim {

SimulatedAed::SimulatedAed(platform::serial::MemoryPort& port)
    : port_(port),
      device_(model, faults, [&port](std::span<const std::uint8_t> bytes, TimePoint at) {
          port.DeviceSend(bytes, at);
      }) {
    port_.SetCts(true);
    port_.OnHostWrite([this](std::span<const std::uint8_t> bytes, platform::time::TimePoint at) {
        device_.Receive(bytes, at);
    });
}

SimulatedAed::~SimulatedAed() { port_.OnHostWrite(nullptr); }

}  // namespace aedsim
