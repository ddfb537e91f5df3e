#pragma once
// Device types of the earlier generation (their own numbering, 1 to 12): a small number derived
// from the model number, for two model ranges also from the code version, that selects
// defaults, controls and limits.
#include "common/parameters/DeviceTypeTable.h"

#include <cstdint>

namespace qorvel32 {

inline constexpr int kDeviceTypeNotSupported = 0;
inline constexpr int kLastDeviceType = 12;
// Types 1 to this are the early types.
inline constexpr int kLastEarlyDeviceType = 5;
// In factory mode every other model from 1000 up is of this type.
inline constexpr int kFactoryFallbackType = 11;
// The type with the LCD contrast, white screen and manual button options.
inline constexpr int kTypeWithDisplayOptions = 10;
// Of that type, devices reporting this parameter version or later have the manual mode.
inline constexpr std::uint16_t kFirstVersionWithManualMode = 3;

// Whether a record of the type and parameter version carries the configuration words: the later
// types (8 to 12) from version 2, as the low byte of the version the device reports says. Only
// such a record has them read from the device, and only such a record sends them.
inline constexpr bool CarriesConfigWords(int type, std::uint16_t version) {
    return type >= 8 && type <= kLastDeviceType && (version & 0xFF) >= 2;
}

// The model ranges of each type and the factory-mode fallback.
extern const qorvel::parameters::DeviceTypeTable kDeviceTypes;

}  // namespace qorvel32
