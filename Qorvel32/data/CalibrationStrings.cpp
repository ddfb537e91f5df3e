/*
 * Message texts keyed by string number, for the calibration dialog and for a calibration set that
 * failed, with their count kept beside the array. In message 8082, %1 marks where the AED error
 * code named in the text goes.
 */
#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// The calibration dialog's status lines and the failed set's message.
constinit const platform::StringEntry kCalibrationStrings[] = {
    {6733, "The specified battery data was ACCEPTED by the AED."},
    {6734, "The specified battery data was NOT ACCEPTED by the AED.\nThe AED may not store battery data in NVRAM."},
    {6735, "Battery calibration data was not received from the AED.\nThe AED may not store battery data in NVRAM."},
    {6736, "The specified biphasic data was ACCEPTED by the AED."},
    {6737, "The specified biphasic data was NOT ACCEPTED by the AED.\nThe AED may not be a biphasic device."},
    {6738, "Biphasic calibration data was not received from the AED.\nThe AED may not be a biphasic device."},
    {6739, "Battery calibration data received from the AED."},
    {6740, "Biphasic calibration data received from the AED."},
    {6742, "The displayed battery data was stored in the AED.\nThis data does NOT MATCH the values sent."},
    {6743, "The displayed biphasic data was stored in the AED.\nThis data does NOT MATCH the values sent."},
    {8082, "Error Code 82\n\nStorage of the specified calibration data FAILED.\nAED error code: %1\n\nThe data values "
           "received from the AED will be displayed."},
};
// std::size counts the rows at compile time, so a row added above changes the count with it;
// number 6741 has no row here.
const std::size_t kCalibrationStringCount = std::size(kCalibrationStrings);

}  // namespace qorvel32
