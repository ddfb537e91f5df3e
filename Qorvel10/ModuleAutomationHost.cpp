#include "Qorvel10/ModuleAutomationHost.h"

#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleCommandHost.h"
#include "Qorvel10/data/AutomationTable.h"
#include "Qorvel10/qvdlg.h"
#include "common/automation/HiddenDialogOf.h"
#include "platform/time/LocalTime.h"

namespace qorvel10 {

ModuleAutomationHost& AutomationHost() {
    static ModuleAutomationHost host;
    return host;
}

qorvel::module::ModuleApp& ModuleAutomationHost::App() { return theApp; }
qorvel::parameters::ParameterDocument& ModuleAutomationHost::Document() { return theDoc; }
qorvel::factory::FactoryHost& ModuleAutomationHost::Factory() { return CommandHost(); }

std::unique_ptr<qorvel::automation::HiddenMainDialog> ModuleAutomationHost::MakeMainDialog() {
    return qorvel::automation::MakeHiddenDialog<CQorvelDlg>();
}

const qorvel::automation::AutomationTable& ModuleAutomationHost::Table() const { return ModuleAutomationTable(); }

std::tm ModuleAutomationHost::LocalTime() const { return clock_ ? clock_() : platform::time::LocalNow(); }

}  // namespace qorvel10
