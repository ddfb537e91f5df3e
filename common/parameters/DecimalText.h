#pragma once
// Decimal value of a short number text as the device records store them (model and serial
// fields, code-version digits): leading blanks and one sign allowed, reading stops at the first
// non-digit, 0 when no digit follows.
#include <cstdint>
#include <span>
#include <string_view>

namespace qorvel::parameters {

std::int32_t DecimalValue(std::string_view text);

// The text of a fixed-width character field: at most its width, up to the first zero byte.
std::string_view FieldText(std::span<const std::uint8_t> field);

}  // namespace qorvel::parameters
