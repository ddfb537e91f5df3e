#pragma once
// Device types of the current generation: a small number derived from the model number (and
// for one model range the code version) that selects defaults, controls and limits.
#include "common/parameters/DeviceTypeTable.h"

namespace qorvel10 {

inline constexpr int kDeviceTypeNotSupported = 0;
inline constexpr int kLastDeviceType = 15;

// The model ranges of each type; factory mode changes nothing in this module's types.
extern const qorvel::parameters::DeviceTypeTable kDeviceTypes;

}  // namespace qorvel10
