#include "Qorvel32/ModuleAutomationHost.h"

#include "Qorvel32/CalibrationCommand.h"
#include "Qorvel32/HiddenMainDialog.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleCommandHost.h"
#include "Qorvel32/data/AutomationTable.h"
#include "platform/time/LocalTime.h"

namespace qorvel32 {

ModuleAutomationHost& AutomationHost() {
    static ModuleAutomationHost host;
    return host;
}

qorvel::module::ModuleApp& ModuleAutomationHost::App() { return theApp; }
qorvel::parameters::ParameterDocument& ModuleAutomationHost::Document() { return theDoc; }
qorvel::factory::FactoryHost& ModuleAutomationHost::Factory() { return CommandHost(); }

std::unique_ptr<qorvel::automation::HiddenMainDialog> ModuleAutomationHost::MakeMainDialog() {
    return MakeHiddenMainDialog();
}

int ModuleAutomationHost::RunCalibration(const std::string& path, int mode) {
    return RunCalibrationCommand(path, mode);
}

const qorvel::automation::AutomationTable& ModuleAutomationHost::Table() const { return ModuleAutomationTable(); }

std::tm ModuleAutomationHost::LocalTime() const { return clock_ ? clock_() : platform::time::LocalNow(); }

}  // namespace qorvel32
