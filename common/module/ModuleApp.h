#pragma once
// What both modules' application objects are: the state one COM call shares across the module
// (silent, factory and infrared mode, the run result, the open error log, the AED identified
// last) and the module's message routine and opening of the device link. Each module derives
// its application class from it and adds what is its own.
#include "common/parameters/CAedInfo.h"
#include "common/parameters/IdentityRules.h"
#include "platform/doc/File.h"

#include <string>
#include <string_view>

namespace qorvel::module {

// What the application object needs of the link object: opening the link, and at the end of a
// call into the module ending what the link shows: a progress meter that a road left open, and
// its hold on the user's input to the other windows.
class DeviceLinkOpener {
public:
    virtual ~DeviceLinkOpener() = default;
    // Opens the port and finds the device; non-zero on success. A non-zero argument forgets a
    // known baud rate so that the device is negotiated and identified afresh.
    virtual int EstablishComm(int renegotiate) = 0;
    // The protocol the device answered with: 0 none, 1 legacy name handshake, 2 command protocol.
    virtual int LinkProtocol() const = 0;
    // The last opening failed because the port went away, and the link has shown that itself.
    virtual bool PortLossReported() const { return false; }
    // The user cancelled the last opening in the progress meter: there is nothing to tell.
    virtual bool UserCancelled() const { return false; }
    // How many exchanges the user has cancelled in the progress meter so far.
    virtual unsigned CancelsTaken() const { return 0; }
    // An exchange with the device is under way: the port is open, the progress meter shown, or
    // the link deals with the input given meanwhile.
    virtual bool ExchangeUnderWay() const { return false; }
    virtual void EndCallWindows() {}
};

class ModuleApp {
public:
    struct Traits {
        std::string_view caption;  // of the module's message boxes
        int silentAtLoad = 0;      // silent from the library's load until a call decides
        // How m_aedInfo reads identities and decides compatibility; null: the standard rules.
        const parameters::IdentityRules* identity = nullptr;
    };

    explicit ModuleApp(const Traits& traits);
    virtual ~ModuleApp();
    ModuleApp(const ModuleApp&) = delete;
    ModuleApp& operator=(const ModuleApp&) = delete;

    void SetSilentMode(int on) { m_bSilent = on; }
    // Factory mode exactly when isfactory is 1.
    void SetFactoryMode(int isfactory) { m_bFactory = isfactory == 1 ? 1 : 0; }

    // Shows a message box, or in silent mode appends the text to the error log and raises the
    // run result to at least 3 (every question then counts as not confirmed).
    int ShowMessage(unsigned stringId, unsigned style, unsigned helpId);
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId);
    // The system's text of the error number.
    void ShowSystemError(int error);

    // Opens the device link for one transaction; non-zero on success (also for a device that
    // answered only the legacy name handshake, after telling so).
    int OpenDeviceLink(int renegotiate);
    // The link object OpenDeviceLink uses (the module's own unless replaced; null restores it).
    void SetDeviceLink(DeviceLinkOpener* link) { link_ = link; }
    DeviceLinkOpener& DeviceLink() const;

    // A call of the module talks to the device now. A call into the module that arrives then
    // (through the events the link dispatches while it works: a host's timer, say) must be turned
    // away: it would take the running exchange's port, record, files and meter from under it.
    bool BusyWithExchange() const { return callDepth_ > 0 && DeviceLink().ExchangeUnderWay(); }

    // What a COM call runs: the temporary files of the call, the automation runner (1: the line
    // names no command) and the main dialog (modal; the button that ended it, 1 for "&Exit").
    virtual void InitTempFiles() = 0;
    virtual int RunCommandLine(const std::string& commandLine) = 0;
    virtual int RunMainDialog() = 0;

    // A text of the module's string table (empty when the id has none).
    virtual std::string LoadText(unsigned id) const = 0;

    // Shared state of one COM call.
    int m_bSilent;
    parameters::CAedInfo m_aedInfo;
    int m_nResult = 0;
    int m_bFactory = 0;
    int m_bIrMode = 0;
    platform::File* m_pErrLog = nullptr;

protected:
    // The module's own link object.
    virtual DeviceLinkOpener& OwnDeviceLink() const = 0;

private:
    friend class ModuleCall;

    std::string_view caption_;
    DeviceLinkOpener* link_ = nullptr;
    int callDepth_ = 0;  // calls into the module in progress, nested ones included
};

}  // namespace qorvel::module
