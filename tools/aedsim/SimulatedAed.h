#pragma once
// The simulated AED in the test's own process, on the device side of an in-memory port.
#include "platform/serial/MemoryPort.h"
#include "tools/aedsim/DeviceModel.h"
#include "tools/aedsim/Faults.h"
#include "tools/aedsim/XmodemDevice.h"

namespace aedsim {

class SimulatedAed {
public:
    // Answers on the port from now on; CTS is raised as a cabled AED does.
    explicit SimulatedAed(platform::serial::MemoryPort& port);
    ~SimulatedAed();
    SimulatedAed(const SimulatedAed&) = delete;
    SimulatedAed& operator=(const SimulatedAed&) = delete;

    DeviceModel model;
    Faults faults;
    XmodemDevice& Device() { return device_; }

private:
    platform::serial::MemoryPort& port_;
    XmodemDevice device_;
};

}  // namespace aedsim
