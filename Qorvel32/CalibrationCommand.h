#pragma once
// Automation commands 3 and 4: the calibration values between the AED and a calibration file.
#include <string>

namespace qorvel32 {

// Runs the calibration dialog without a window for one command (mode 3: from the AED into the
// file at the path; mode 4: from the file into the AED) and returns what it gave.
int RunCalibrationCommand(const std::string& path, int mode);

}  // namespace qorvel32
