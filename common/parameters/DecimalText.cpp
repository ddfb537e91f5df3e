/*
 * Parses the short number texts of device records and trims fixed-width fields to their text.
 */
#include "common/parameters/DecimalText.h"

#include <algorithm>
#include <limits>

namespace qorvel::parameters {

std::int32_t DecimalValue(std::string_view text) {
    std::size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Saturate instead of overflowing on an over-long run of digits.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), kLimit + 1);
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min(value, kLimit));
}

std::string_view FieldText(std::span<const std::uint8_t> field) {
    std::size_t n = 0;
    while (n < field.size() && field[n] != 0) ++n;
    return {reinterpret_cast<const char*>(field.data()), n};
}

std::optional<std::int32_t> FirmwareNumber(std::string_view codeVersion, std::string_view prefix) {
    if (codeVersion.empty() || !codeVersion.starts_with(prefix)) return std::nullopt;
    // "D4.02" with prefix "D4" reads "02", giving 2. A one-character text is read whole.
    return DecimalValue(codeVersion.substr(codeVersion.size() < 2 ? 0 : codeVersion.size() - 2));
}

}  // namespace qorvel::parameters
