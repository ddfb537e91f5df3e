/*
 * Runs automation calibration commands through a windowless calibration dialog built for each
 * call.
 */
#include "Qorvel32/CalibrationCommand.h"

#include "Qorvel32/CCalibrationData.h"

namespace qorvel32 {

int RunCalibrationCommand(const std::string& path, int mode) {
    CCalibrationData dialog(nullptr);
    return dialog.RunFromFile(path, mode);
}

}  // namespace qorvel32
