#pragma once
// The simulated AED in the test's own process, on the device side of an in-memory port. It
// understands the host only at its own rate: bytes sent at another rate are lost on the line.
#include "platform/serial/MemoryPort.h"
#include "tools/aedsim/DeviceModel.h"
#include "tools/aedsim/Faults.h"
#include "tools/aedsim/XmodemDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace aedsim {

// How the AED is joined to the port.
enum class Attachment {
    Cable,     // raises CTS and answers at 19200 baud
    Infrared,  // through the infrared adapter: CTS stays off, answers at 115200 baud
    Legacy,    // a legacy AED: no command protocol, answers a carriage return with its name
};

class SimulatedAed {
public:
    // Answers on the port from now on, cabled unless attached otherwise.
    explicit SimulatedAed(platform::serial::MemoryPort& port, Attachment attachment = Attachment::Cable);
    ~SimulatedAed();
    SimulatedAed(const SimulatedAed&) = delete;
    SimulatedAed& operator=(const SimulatedAed&) = delete;

    // Sets CTS and the rate as the attachment gives them.
    void Attach(Attachment attachment);

    DeviceModel model;
    Faults faults;
    XmodemDevice& Device() { return device_; }

    // The only rate at which the device understands the host.
    std::uint32_t rate = 19200;
    // The legacy AED's answer to a carriage return, and what the host sent back after it.
    std::string legacyReply;
    std::vector<std::uint8_t> legacyEcho;
    int legacyHandshakes = 0;

private:
    void OnHostWrite(std::span<const std::uint8_t> bytes, platform::time::TimePoint at);

    platform::serial::MemoryPort& port_;
    XmodemDevice device_;
    Attachment attachment_ = Attachment::Cable;
};

}  // namespace aedsim
