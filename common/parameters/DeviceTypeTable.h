#pragma once
// A module's device types as data: the model ranges each type stands for, a range that the
// code version splits between two types, and the type factory mode gives every other model.
#include "common/parameters/CodeVersionTest.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace qorvel::parameters {

// Below this no model number has a type.
inline constexpr std::int32_t kLowestTypedModel = 1000;

struct ModelTypeRow {
    std::int32_t first;  // inclusive
    std::int32_t last;   // inclusive
    int type;
    // A code version that passes this test makes the range splitType instead; a row without a
    // split type is not split.
    CodeVersionTest splitWhen{};
    int splitType = 0;
};

struct DeviceTypeTable {
    // Walked in order; the first row whose range holds the model decides.
    std::span<const ModelTypeRow> rows;
    // The type of any other model from kLowestTypedModel up in factory mode; 0: none.
    int factoryFallbackType = 0;
};

// The type of a model number; 0 when it has none.
int DeviceTypeOf(const DeviceTypeTable& table, std::int32_t model, std::string_view codeVersion, bool factoryMode);

}  // namespace qorvel::parameters
