/*
 * Reads and writes the record's little-endian fields one byte at a time through bounds-checked
 * access. It derives the model and serial texts and numbers from their 8-byte fields, and it
 * changes single CPR bits by reading and rewriting the whole word.
 */
#include "common/parameters/OpParms.h"

#include "common/parameters/DecimalText.h"

#include <algorithm>

namespace qorvel::parameters {

std::uint16_t OpParms::U16(std::size_t offset) const {
    return static_cast<std::uint16_t>(bytes_.at(offset) | bytes_.at(offset + 1) << 8);
}

// The high byte is written first, so an offset whose field runs past the record throws before any
// byte changes.
void OpParms::SetU16(std::size_t offset, std::uint16_t value) {
    bytes_.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
    bytes_.at(offset) = static_cast<std::uint8_t>(value);
}

std::uint32_t OpParms::U32(std::size_t offset) const {
    return static_cast<std::uint32_t>(bytes_.at(offset)) |
           static_cast<std::uint32_t>(bytes_.at(offset + 1)) << 8 |
           static_cast<std::uint32_t>(bytes_.at(offset + 2)) << 16 |
           static_cast<std::uint32_t>(bytes_.at(offset + 3)) << 24;
}

// Byte offset+3 is checked first, as in SetU16, so a failing write leaves all four bytes
// untouched.
void OpParms::SetU32(std::size_t offset, std::uint32_t value) {
    bytes_.at(offset + 3) = static_cast<std::uint8_t>(value >> 24);
    bytes_.at(offset + 2) = static_cast<std::uint8_t>(value >> 16);
    bytes_.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
    bytes_.at(offset) = static_cast<std::uint8_t>(value);
}

std::string_view OpParms::ModelText() const { return FieldText(ModelField()); }
std::string_view OpParms::SerialText() const { return FieldText(SerialField()); }
std::int32_t OpParms::ModelNumberValue() const { return DecimalValue(ModelText()); }
std::int32_t OpParms::SerialNumberValue() const { return DecimalValue(SerialText()); }

void OpParms::WriteModelText(std::string_view text) {
    auto field = MutableModelField();
    // Longer text is cut to 8 characters and gets no terminator; "3100" writes four characters and
    // puts a zero in the fifth byte.
    const std::size_t n = std::min(text.size(), field.size());
    std::copy_n(text.begin(), n, field.begin());
    if (n < field.size()) field[n] = 0;
}

// Example: with bits 0x0005, turning kUkCpr off gives 0x0001.
void OpParms::SetCprConfigBit(CprBit bit, bool on) {
    const std::uint16_t bits = CprConfigBits();
    SetCprConfigBits(static_cast<std::uint16_t>(on ? bits | bit : bits & ~bit));
}

}  // namespace qorvel::parameters
