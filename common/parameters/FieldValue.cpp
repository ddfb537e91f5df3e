/*
 * Writes module-given values into a parameter record at their offsets and widths, in order, so a
 * later entry for the same field overrides an earlier one.
 */
#include "common/parameters/FieldValue.h"

namespace qorvel::parameters {

void ApplyFieldValue(OpParms& record, const FieldValue& v) {
    switch (v.width) {
    case FieldWidth::Byte: record.SetU8(v.offset, static_cast<std::uint8_t>(v.value)); break;
    case FieldWidth::Word: record.SetU16(v.offset, static_cast<std::uint16_t>(v.value)); break;
    case FieldWidth::Long: record.SetU32(v.offset, v.value); break;
    case FieldWidth::ClearBits:
        // ClearBits clears the value's bits in the 16-bit word: value 0x0003 on 0x00F7 leaves
        // 0x00F4.
        record.SetU16(v.offset, static_cast<std::uint16_t>(record.U16(v.offset) & ~v.value));
        break;
    }
}

void ApplyFieldValues(OpParms& record, std::span<const FieldValue> values) {
    for (const FieldValue& v : values) ApplyFieldValue(record, v);
}

}  // namespace qorvel::parameters
