#pragma once
// Device types of the current generation: a small number derived from the model number (and
// for one model range the code version) that selects defaults, controls and limits.
#include <cstdint>
#include <string_view>

namespace qorvel10 {

inline constexpr int kDeviceTypeNotSupported = 0;
inline constexpr int kLastDeviceType = 15;

// The type of a model number; codeVersion is the document's code-version text ("RT" at its
// start makes the 6200 range type 2).
int DeviceTypeForModel(std::int32_t model, std::string_view codeVersion);

}  // namespace qorvel10
