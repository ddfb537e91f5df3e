#include "Qorvel10/ModuleAutomationHost.h"

#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleCommandHost.h"
#include "Qorvel10/data/AutomationTable.h"
#include "Qorvel10/qvdlg.h"
#include "platform/time/LocalTime.h"

#include <new>

namespace qorvel10 {

namespace {

// The main dialog as the runner has it: never shown, so no control is ever touched.
class HiddenDialog final : public qorvel::automation::HiddenMainDialog {
public:
    bool GetAedParameters() override { return dialog_.GetAedParameters(); }
    bool SetAedParameters(int* result, int attempt) override { return dialog_.SetAedParameters(result, attempt); }
    void ShowSetResult(bool completed, int result) override { dialog_.ShowSetResult(completed, result); }

private:
    CQorvelDlg dialog_{nullptr};
};

}  // namespace

ModuleAutomationHost& AutomationHost() {
    static ModuleAutomationHost host;
    return host;
}

qorvel::module::ModuleApp& ModuleAutomationHost::App() { return theApp; }
qorvel::parameters::ParameterDocument& ModuleAutomationHost::Document() { return theDoc; }
qorvel::factory::FactoryHost& ModuleAutomationHost::Factory() { return CommandHost(); }

std::unique_ptr<qorvel::automation::HiddenMainDialog> ModuleAutomationHost::MakeMainDialog() {
    try {
        return std::make_unique<HiddenDialog>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const qorvel::automation::AutomationTable& ModuleAutomationHost::Table() const { return ModuleAutomationTable(); }

std::tm ModuleAutomationHost::LocalTime() const { return clock_ ? clock_() : platform::time::LocalNow(); }

}  // namespace qorvel10
