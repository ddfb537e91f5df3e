#pragma once
// What the shared automation runner reaches of this module: the application object, the global
// document, the command dialogs' host, a main dialog without a window, the calibration commands,
// the module's command table and the local time.
#include "common/automation/AutomationHost.h"

#include <ctime>
#include <functional>
#include <string>

namespace qorvel32 {

class ModuleAutomationHost final : public qorvel::automation::AutomationHost {
public:
    qorvel::module::ModuleApp& App() override;
    qorvel::parameters::ParameterDocument& Document() override;
    qorvel::factory::FactoryHost& Factory() override;
    std::unique_ptr<qorvel::automation::HiddenMainDialog> MakeMainDialog() override;
    int RunCalibration(const std::string& path, int mode) override;
    const qorvel::automation::AutomationTable& Table() const override;
    std::tm LocalTime() const override;

    // Where LocalTime reads the time: the system's local time unless replaced; null restores it.
    using LocalClock = std::function<std::tm()>;
    void SetClock(LocalClock clock) { clock_ = std::move(clock); }

private:
    LocalClock clock_;
};

// The module's one automation host.
ModuleAutomationHost& AutomationHost();

}  // namespace qorvel32
