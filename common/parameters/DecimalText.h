#pragma once
// Decimal value of a short number text as the device records store them (model and serial
// fields, code-version digits): leading blanks and one sign allowed, reading stops at the first
// non-digit, 0 when no digit follows.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qorvel::parameters {

std::int32_t DecimalValue(std::string_view text);

// The text of a fixed-width character field: at most its width, up to the first zero byte.
std::string_view FieldText(std::span<const std::uint8_t> field);

// The number that ends a code-version text ("xx.yy": its last two characters; a bare prefix is
// its own last two) when the text begins with the firmware family prefix; nothing when it is
// empty or begins otherwise.
std::optional<std::int32_t> FirmwareNumber(std::string_view codeVersion, std::string_view prefix);

}  // namespace qorvel::parameters
