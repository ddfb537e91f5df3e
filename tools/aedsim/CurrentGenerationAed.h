#pragma once
// An AED of the current generation as a technician meets one: a model the current module
// serves, every capability, and a record that can be edited and written back as it is. The
// aedsim program starts as this device; tests take it where they need a device to configure.
#include "tools/aedsim/DeviceModel.h"

namespace aedsim {

DeviceModel CurrentGenerationAed();

}  // namespace aedsim
