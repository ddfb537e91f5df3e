// The application's automation commands: the shared runner's commands on this module's host.
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleAutomationHost.h"
#include "common/automation/CommandRunner.h"

namespace qorvel32 {

namespace qa = qorvel::automation;

// Each automation command hands the shared runner this module's automation host along with the
// caller's arguments, unchanged, and returns the runner's answer as it is.
bool CQorvel32App::GetConfigurationToFile(const std::string& path) {
    return qa::GetConfigurationToFile(AutomationHost(), path);
}

int CQorvel32App::SetConfigurationFromFile(const std::string& path) {
    return qa::SetConfigurationFromFile(AutomationHost(), path);
}

int CQorvel32App::RunCalibrationCommand(const std::string& path, int mode) {
    return qa::RunCalibrationCommand(AutomationHost(), path, mode);
}

int CQorvel32App::RunBatteryRequest(int mode, std::uint32_t lotNumber) {
    return qa::RunBatteryRequest(AutomationHost(), mode, lotNumber);
}

int CQorvel32App::RunMbatTest(int test) { return qa::RunMbatTest(AutomationHost(), test); }

// The fixture command, argument index, output path and value text reach the runner in the order
// received, with nothing checked here.
bool CQorvel32App::RunFixtureCommandToFile(int fixtureCommand, int argumentIndex, const std::string& outputPath,
                                           const std::string& valueText) {
    return qa::RunFixtureCommandToFile(AutomationHost(), fixtureCommand, argumentIndex, outputPath, valueText);
}

}  // namespace qorvel32
