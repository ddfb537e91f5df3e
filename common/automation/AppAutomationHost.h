#pragma once
// The automation host each module builds from its own parts: its application object, its global
// document, its command dialogs' host, its command table, how its hidden main dialog is made and,
// where the module has them, its calibration commands.
#include "common/automation/AutomationHost.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace qorvel::automation {

class AppAutomationHost final : public AutomationHost {
public:
    struct Parts {
        module::ModuleApp& app;
        parameters::ParameterDocument& document;
        factory::FactoryHost& factory;
        const AutomationTable& table;
        std::unique_ptr<HiddenMainDialog> (*makeMainDialog)() = nullptr;
        // Null: the module has no calibration commands.
        int (*runCalibration)(const std::string& path, int mode) = nullptr;
    };
    explicit AppAutomationHost(Parts parts) : parts_(parts) {}

    module::ModuleApp& App() override { return parts_.app; }
    parameters::ParameterDocument& Document() override { return parts_.document; }
    factory::FactoryHost& Factory() override { return parts_.factory; }
    std::unique_ptr<HiddenMainDialog> MakeMainDialog() override;
    int RunCalibration(const std::string& path, int mode) override;
    const AutomationTable& Table() const override { return parts_.table; }
    std::tm LocalTime() const override;
    std::chrono::milliseconds RunLockWait() const override {
        return lockWait_ ? *lockWait_ : AutomationHost::RunLockWait();
    }

    // Where LocalTime reads the time: the system's local time unless replaced; null restores it.
    using LocalClock = std::function<std::tm()>;
    void SetClock(LocalClock clock) { clock_ = std::move(clock); }
    // How long a run waits for the folder; nothing restores the usual wait.
    void SetRunLockWait(std::optional<std::chrono::milliseconds> wait) { lockWait_ = wait; }

private:
    Parts parts_;
    LocalClock clock_;
    std::optional<std::chrono::milliseconds> lockWait_;
};

}  // namespace qorvel::automation
