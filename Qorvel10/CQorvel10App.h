#pragma once
// The module's application object: the state one COM call shares across the module, and the
// module's message routine.
#include "common/parameters/CAedInfo.h"
#include "common/parameters/DocumentSettings.h"
#include "platform/com/ComModule.h"
#include "platform/doc/File.h"

#include <functional>
#include <string>
#include <string_view>

namespace qorvel10 {

// What opening the device link needs of the link object.
class DeviceLinkOpener {
public:
    virtual ~DeviceLinkOpener() = default;
    // Opens the port and finds the device; non-zero on success. A non-zero argument forgets a
    // known baud rate so that the device is negotiated and identified afresh.
    virtual int EstablishComm(int renegotiate) = 0;
    // The protocol the device answered with: 0 none, 1 legacy name handshake, 2 command protocol.
    virtual int LinkProtocol() const = 0;
};

class CQorvel10App {
public:
    CQorvel10App();
    virtual ~CQorvel10App();
    CQorvel10App(const CQorvel10App&) = delete;
    CQorvel10App& operator=(const CQorvel10App&) = delete;

    virtual bool InitInstance();
    virtual int ExitInstance();

    void SetSilentMode(int on) { m_bSilent = on; }
    void SetFactoryMode(int isfactory) { m_bFactory = isfactory == 1 ? 1 : 0; }

    int ShowMessage(unsigned stringId, unsigned style, unsigned helpId);
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId);
    std::string FormatErrorWithCode(long code) const;
    void ShowLastSystemError();

    int OpenDeviceLink(int renegotiate);
    // Blocks the caller for at least the given milliseconds on the monotonic clock.
    void DelayMs(int milliseconds);

    // Capability questions about the AED identified last.
    bool IsFeatureSupported(int code) const;
    // True when this module serves that AED.
    bool IsDeviceAccepted() const;

    // Sets the temporary-file paths for the current count of calls in progress and the
    // record's start values.
    void InitTempFiles();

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
    int RunCommandLine(const std::string& commandLine);

    // The link object that OpenDeviceLink uses (the module's own unless replaced; null
    // restores it).
    void SetDeviceLink(DeviceLinkOpener* link) { link_ = link; }
    DeviceLinkOpener& DeviceLink() const;
    // The automation runner that RunCommandLine hands the line to.
    using CommandRunner = std::function<int(CQorvel10App&, const std::string&)>;
    void SetCommandRunner(CommandRunner runner) { runner_ = std::move(runner); }

    // Shared state of one COM call.
    int m_bSilent = 0;
    int m_nOptionsChoice = 0;
    qorvel::parameters::CAedInfo m_aedInfo;
    int m_nResult = 0;
    int m_bFactory = 0;
    int m_bIrMode = 0;
    platform::File* m_pErrLog = nullptr;

private:
    DeviceLinkOpener* link_ = nullptr;
    CommandRunner runner_;
    AutoDetector autoDetector_;
};

// The module's one application object, and the COM module object whose lock count is the
// count of calls in progress.
extern CQorvel10App theApp;
platform::com::ComModule& Module();

}  // namespace qorvel10
