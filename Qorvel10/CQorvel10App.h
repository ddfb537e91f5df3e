#pragma once
// The module's application object: the state one COM call shares across the module, and the
// module's message routine.
#include "common/module/ModuleApp.h"
#include "common/parameters/DocumentSettings.h"
#include "platform/com/ComModule.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qorvel10 {

using DeviceLinkOpener = qorvel::module::DeviceLinkOpener;

class CQorvel10App : public qorvel::module::ModuleApp {
public:
    CQorvel10App();
    ~CQorvel10App() override;

    virtual bool InitInstance();
    virtual int ExitInstance();

    std::string LoadText(unsigned id) const override;
    std::string FormatErrorWithCode(long code) const;

    // Blocks the caller for at least the given milliseconds on the monotonic clock.
    void DelayMs(int milliseconds);

    // Capability questions about the AED identified last.
    bool IsFeatureSupported(int code) const;
    // True when this module serves that AED.
    bool IsDeviceAccepted() const;

    // Sets the temporary-file paths for the current count of calls in progress and the
    // record's start values.
    void InitTempFiles() override;

    // Settings file "Qorvel.ini": ReadSettings loads it into the global document and writes
    // back what is missing; WriteSetting stores one setting by its code.
    enum SettingCode {
        kSettingPort = qorvel::parameters::kSettingPort,
        kSettingDataLocation = qorvel::parameters::kSettingDataLocation,
        kSettingUartType = qorvel::parameters::kSettingUartType,
        kSettingProgramPath = qorvel::parameters::kSettingProgramPath,
        kSettingMoreComPorts = qorvel::parameters::kSettingMoreComPorts,
    };
    void ReadSettings();
    void WriteSetting(int code);

    // Identifies the AED on the open link (command 12): fills the document's identity texts and
    // both identity records; 1 on success.
    int OnGetAedDevicedId();
    // The port selection dialog, on the document's port settings.
    void RunComPortDlg();

    // Finds the AED's port and UART type and sets them in the global document. The detection
    // belongs to the link and is connected there; without it nothing is detected.
    void OnAutoDetect();
    using AutoDetector = std::function<void(CQorvel10App&)>;
    void SetAutoDetector(AutoDetector detector) { autoDetector_ = std::move(detector); }

    // "Selectable Options": shows the parameters about to be written; 1 (OK) lets a set go on.
    int RunParametersDlg();

    // Runs one automation command line; 1 means the line names no command.
    int RunCommandLine(const std::string& commandLine) override;
    // Replaces the module's automation runner; null restores it.
    using CommandRunner = std::function<int(CQorvel10App&, const std::string&)>;
    void SetCommandRunner(CommandRunner runner) { runner_ = std::move(runner); }
    // The automation commands: get into and set from a parameter text file, a battery request,
    // an MBat test and a fixture command with its result file.
    bool GetConfigurationToFile(const std::string& path);
    int SetConfigurationFromFile(const std::string& path);
    int RunBatteryRequest(int mode, std::uint32_t lotNumber);
    int RunMbatTest(int test);
    bool RunFixtureCommandToFile(int fixtureCommand, int argumentIndex, const std::string& outputPath,
                                 const std::string& valueText);

    // The main dialog, run modally; the button that ended it.
    int RunMainDialog() override;

    // The choice made in the Options dialog.
    int m_nOptionsChoice = 0;

protected:
    DeviceLinkOpener& OwnDeviceLink() const override;

private:
    CommandRunner runner_;
    AutoDetector autoDetector_;
};

// The module's one application object, and the COM module object whose lock count is the
// count of calls in progress.
extern CQorvel10App theApp;
platform::com::ComModule& Module();

}  // namespace qorvel10
