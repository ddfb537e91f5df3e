#pragma once
// A value for one field of the parameter record, as the modules' start-value tables give them.
#include "common/parameters/OpParms.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace qorvel::parameters {

enum class FieldWidth {
    Byte,
    Word,
    Long,
    ClearBits,  // 16-bit word: the bits of value are cleared, the others kept
};

struct FieldValue {
    std::size_t offset;
    FieldWidth width;
    std::uint32_t value;
};

// Writes one value into its field.
void ApplyFieldValue(OpParms& record, const FieldValue& value);
// Writes the values in order; fields the table does not name keep what they hold.
void ApplyFieldValues(OpParms& record, std::span<const FieldValue> values);

}  // namespace qorvel::parameters
