/*
 * Forwards the host's optional parts: without a dialog maker MakeMainDialog returns null, without
 * a calibration routine the base version is used, and without a clock the system's local time is
 * read.
 */
#include "common/automation/AppAutomationHost.h"

#include "platform/time/LocalTime.h"

namespace qorvel::automation {

std::unique_ptr<HiddenMainDialog> AppAutomationHost::MakeMainDialog() {
    return parts_.makeMainDialog ? parts_.makeMainDialog() : nullptr;
}

int AppAutomationHost::RunCalibration(const std::string& path, int mode) {
    return parts_.runCalibration ? parts_.runCalibration(path, mode) : AutomationHost::RunCalibration(path, mode);
}

std::tm AppAutomationHost::LocalTime() const { return clock_ ? clock_() : platform::time::LocalNow(); }

}  // namespace qorvel::automation
