#pragma once
// What the automation runner needs of the module it runs in: the application object (message
// routine, run result, error log, silent and factory mode), the global document, the host of the
// factory dialogs, a hidden main dialog for get and set, the calibration commands, the module's
// command table and the local time for the error log's dated entry. AppAutomationHost implements
// it for both modules from each module's own objects.
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace qorvel::module {
class ModuleApp;
}
namespace qorvel::parameters {
class ParameterDocument;
}
namespace qorvel::factory {
class FactoryHost;
}

namespace qorvel::automation {

struct AutomationTable;

// The module's main dialog as the runner drives it: constructed without a window (which resets
// the document's record to the module's defaults) and never shown.
class HiddenMainDialog {
public:
    virtual ~HiddenMainDialog() = default;
    // The get transaction; true when the AED's record was read into the global document.
    virtual bool GetAedParameters() = 0;
    // One set attempt of the global document's record; whether it completed, and its result.
    virtual bool SetAedParameters(int* result, int attempt) = 0;
    // The closing message of a set.
    virtual void ShowSetResult(bool completed, int result) = 0;
};

class AutomationHost {
public:
    virtual ~AutomationHost() = default;

    virtual module::ModuleApp& App() = 0;
    virtual parameters::ParameterDocument& Document() = 0;
    virtual factory::FactoryHost& Factory() = 0;
    // A hidden main dialog for one command; null when it cannot be made.
    virtual std::unique_ptr<HiddenMainDialog> MakeMainDialog() = 0;
    // The calibration data without a window: mode 3 reads it from the AED into the file at
    // path, mode 4 writes that file into the AED; the result of that work (the runner does not
    // use it). A module whose table names no calibration command keeps this one.
    virtual int RunCalibration(const std::string& path, int mode) {
        (void)path;
        (void)mode;
        return 0;
    }
    virtual const AutomationTable& Table() const = 0;
    // The local date and time now.
    virtual std::tm LocalTime() const = 0;
    // How long a run waits for another run in its folder to end before it gives up.
    virtual std::chrono::milliseconds RunLockWait() const { return std::chrono::seconds(30); }
};

}  // namespace qorvel::automation
