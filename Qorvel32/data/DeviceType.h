#pragma once
// Device types of the earlier generation (their own numbering, 1 to 12): a small number derived
// from the model number, for two model ranges also from the code version, that selects
// defaults, controls and limits.
#include <cstdint>
#include <string_view>

namespace qorvel32 {

inline constexpr int kDeviceTypeNotSupported = 0;
inline constexpr int kLastDeviceType = 12;
// In factory mode every other model from 1000 up is of this type.
inline constexpr int kFactoryFallbackType = 11;

// The type of a model number; codeVersion is the document's code-version text.
int DeviceTypeForModel(std::int32_t model, std::string_view codeVersion, bool factoryMode);

}  // namespace qorvel32
