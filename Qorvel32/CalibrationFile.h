#pragma once
// The calibration file of the automation commands: five lines, one per value in the dialog's
// order, each the value in signed decimal, a tab, "#m_BattOperateWgt" and CR LF. The key is the
// same on every line, so a line is known by its position alone.
#include "Qorvel32/CalibrationBlock.h"

#include <optional>
#include <string>
#include <string_view>

namespace qorvel32 {

// The file's text for the values.
std::string CalibrationFileText(const CalibrationValues& values);

// A value as typed or written: a signed decimal number from -32768 to 32767, blanks around it
// allowed; nothing for any other text.
std::optional<std::int16_t> ParseCalibrationValue(std::string_view text);

// The value of one line: the text before its last "#" less the tab the writer puts there,
// blanks around it removed, must be a signed decimal number from -32768 to 32767. Anything else
// (no "#", no tab before it, no digits, other characters, a number beyond 16 bits) holds no
// value: such a file is refused rather than sending 0 or a value cut to its low bits into the
// AED.
std::optional<std::int16_t> CalibrationLineValue(std::string_view line);

}  // namespace qorvel32
