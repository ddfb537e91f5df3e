/*
 * Writes and reads the calibration file. The writer emits one keyed line per value. The line
 * reader strips the tab and key before the strict parser checks the number.
 */
#include "Qorvel32/CalibrationFile.h"

#include <charconv>

namespace qorvel32 {
namespace {

constexpr std::string_view kKey = "#m_BattOperateWgt";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string CalibrationFileText(const CalibrationValues& values) {
    std::string text;
    for (std::int16_t value : values) {
        text += std::to_string(value);
        text += '\t';
        text += kKey;
        text += "\r\n";
    }
    return text;
}

std::optional<std::int16_t> CalibrationLineValue(std::string_view line) {
    const std::size_t mark = line.rfind('#');
    // The last '#' must have a tab right before it and must not start the line. The value is the
    // text before that tab.
    if (mark == std::string_view::npos || mark == 0 || line[mark - 1] != '\t') return std::nullopt;
    return ParseCalibrationValue(line.substr(0, mark - 1));
}

std::optional<std::int16_t> ParseCalibrationValue(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars refuses a leading '+', so a '+' before a digit is dropped. For example, "+15"
    // reads as 15, while a lone "+" fails.
    if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
    std::int16_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace qorvel32
