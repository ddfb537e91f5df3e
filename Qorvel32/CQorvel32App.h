#pragma once
// The module's application object: the state one COM call shares across the module, the
// module's message routine, and the operations that work on that state. Unlike the current
// module it is silent from the library's load until the first call decides, and it reads the
// settings file when the library is loaded.
#include "Qorvel32/CardFile.h"
#include "common/module/ModuleApp.h"
#include "common/parameters/DocumentSettings.h"
#include "platform/com/ComModule.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class File;
}

namespace qorvel32 {

using DeviceLinkOpener = qorvel::module::DeviceLinkOpener;

class CQorvel32App : public qorvel::module::ModuleApp {
public:
    CQorvel32App();
    ~CQorvel32App() override;

    // Library load: the temporary files (numbered 0), then the settings file.
    virtual bool InitInstance();
    virtual int ExitInstance();

    std::string LoadText(unsigned id) const override;

    // Blocks the caller for at least the given milliseconds on the monotonic clock.
    void DelayMs(int milliseconds);

    // True when this module serves the AED identified last (AED_ACCEPTED_LEGACY).
    bool IsDeviceAccepted() const;

    // Sets the temporary-file paths for the current count of calls in progress and the
    // record's start values.
    void InitTempFiles() override;

    // Settings file "Qorvel.ini": ReadSettings loads it into the global document and writes
    // back what is missing (never the port); WriteSetting stores one setting by its code.
    enum SettingCode {
        kSettingPort = qorvel::parameters::kSettingPort,
        kSettingDataLocation = qorvel::parameters::kSettingDataLocation,
        kSettingCardSocket = qorvel::parameters::kSettingCardSocket,
        kSettingUartType = qorvel::parameters::kSettingUartType,
        kSettingProgramPath = qorvel::parameters::kSettingProgramPath,
        kSettingMoreComPorts = qorvel::parameters::kSettingMoreComPorts,
        kSettingPasswordScramble = 12,
    };
    void ReadSettings();
    void WriteSetting(int code);

    // "Selectable Options": the global document's record shown before an interactive set; the
    // dialog's result (IDOK 1, IDCANCEL 2).
    int RunParametersDlg();

    // Identifies the AED on the open link (command 12): fills the document's identity texts and
    // both identity records; 1 on success.
    int OnGetAedDevicedId();
    // The port selection dialog, on the document's port settings.
    void RunComPortDlg();
    // Application command 1050: finds the AED's port and UART type and stores them. Nothing
    // else in the module starts it; the settings reader does not.
    void OnAutoDetect();

    // The choice of DataLocation before a set and before a get: the dialog's result (IDOK 1,
    // IDCANCEL 2); in silent mode the serial link (1), without a dialog.
    int RunSetLocationDlg();
    int RunGetLocationDlg();

    // The PC card found last (PcCardDrives): ReadUtilityBlock reads its first eight sectors into
    // block and its type into cardType, 1 on success; ClearPcCard searches the card and zeroes
    // its data file in place.
    int ReadUtilityBlock(CardUtilityBlock& block, std::uint8_t& cardType);
    void ClearPcCard();
    // How the erase flushes the zeroed card file to the card before it reports the erase; none
    // means the file's own Flush. False: the zeros may not have reached the card.
    using CardFileFlush = std::function<bool(platform::File&)>;
    void SetCardFileFlush(CardFileFlush flush) { cardFileFlush_ = std::move(flush); }

    // Runs one automation command line with the shared runner on this module's host (or the
    // runner a test installed); 1 means the line names no command.
    int RunCommandLine(const std::string& commandLine) override;
    using CommandRunner = std::function<int(CQorvel32App&, const std::string&)>;
    void SetCommandRunner(CommandRunner runner) { runner_ = std::move(runner); }
    // The automation commands: get into and set from a parameter text file, the calibration
    // file read from (mode 3) or written into (mode 4) the AED, a battery request, an MBat test
    // and a fixture command with its result file.
    bool GetConfigurationToFile(const std::string& path);
    int SetConfigurationFromFile(const std::string& path);
    int RunCalibrationCommand(const std::string& path, int mode);
    int RunBatteryRequest(int mode, std::uint32_t lotNumber);
    int RunMbatTest(int test);
    bool RunFixtureCommandToFile(int fixtureCommand, int argumentIndex, const std::string& outputPath,
                                 const std::string& valueText);

    // The main dialog, run modally with no parent; the button that ended it.
    int RunMainDialog() override;
    // Where the Options dialog leaves the user's choice.
    int m_nOptionsChoice = 0;

protected:
    DeviceLinkOpener& OwnDeviceLink() const override;

private:
    CommandRunner runner_;
    CardFileFlush cardFileFlush_;
};

// The module's one application object, and the COM module object whose lock count is the
// count of calls in progress.
extern CQorvel32App theApp;
platform::com::ComModule& Module();

// How this module's identity records read an identification and decide compatibility.
const qorvel::parameters::IdentityRules& ModuleIdentityRules();

}  // namespace qorvel32
