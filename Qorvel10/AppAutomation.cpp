// The application's automation commands: the shared runner's commands on this module's host.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleAutomationHost.h"
#include "common/automation/CommandRunner.h"

namespace qorvel10 {

namespace qa = qorvel::automation;

// Each command forwards to the shared runner with this module's automation host, and hands its
// result back unchanged.
bool CQorvel10App::GetConfigurationToFile(const std::string& path) {
    return qa::GetConfigurationToFile(AutomationHost(), path);
}

int CQorvel10App::SetConfigurationFromFile(const std::string& path) {
    return qa::SetConfigurationFromFile(AutomationHost(), path);
}

int CQorvel10App::RunBatteryRequest(int mode, std::uint32_t lotNumber) {
    return qa::RunBatteryRequest(AutomationHost(), mode, lotNumber);
}

int CQorvel10App::RunMbatTest(int test) { return qa::RunMbatTest(AutomationHost(), test); }

// argumentIndex and valueText go to the runner as given, together with the path of the result
// file.
bool CQorvel10App::RunFixtureCommandToFile(int fixtureCommand, int argumentIndex, const std::string& outputPath,
                                           const std::string& valueText) {
    return qa::RunFixtureCommandToFile(AutomationHost(), fixtureCommand, argumentIndex, outputPath, valueText);
}

}  // namespace qorvel10
