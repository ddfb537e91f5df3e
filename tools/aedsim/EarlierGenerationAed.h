#pragma once
// An AED of the earlier generation as a technician meets one: a programmable model with the
// display options, firmware that keeps a manual button, its capability block where the earlier
// generation carries it, no identity record of its own, a record within its limits, and a card
// slot. The aedsim program starts as this device with --earlier-generation.
#include "tools/aedsim/DeviceModel.h"

namespace aedsim {

DeviceModel EarlierGenerationAed();

}  // namespace aedsim
