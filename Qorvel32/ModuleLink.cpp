/*
 * Defines the module's link objects and routes theApp's link calls to theComm. theLinkHost is
 * defined before theComm in this file, so it is built first and theComm can take a reference to
 * it. theLinkSetup comes after theComm, so the negotiation is attached only once the link exists.
 * The opener, the model-number link and the port settings are function statics, built on their
 * first call over theComm.
 */
#include "Qorvel32/ModuleLink.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/ModuleHost.h"
#include "common/link/BaudNegotiation.h"

#include <string>

namespace qorvel32 {

namespace {
// The host version this module reports to every device.
constexpr qorvel::link::ProductVersion kHostVersion{9, 10};

qorvel::module::DocumentPortSettings& PortSettings() {
    static qorvel::module::DocumentPortSettings settings(ParameterHost(), theComm);
    return settings;
}

// The negotiation is a function static, so the pointer handed to theComm stays valid for the
// program's life. It returns true only so that it can initialise a namespace-scope constant.
bool ConnectLinkSetup() {
    static qorvel::link::BaudNegotiation negotiation([] { return theApp.OnGetAedDevicedId(); });
    theComm.SetNegotiation(&negotiation);
    return true;
}
}  // namespace

ModuleLinkHost::ModuleLinkHost() : AppLinkHost(theApp, theDoc) {}

// For code 5 this gives "\nError Code is 5\n\nClick OK to continue...".
std::string ModuleLinkHost::FormatErrorWithCode(long code) const {
    return "\nError Code is " + std::to_string(code) + "\n\nClick OK to continue...";
}

qorvel::link::ProductVersion ModuleLinkHost::GetProductVersion() const { return kHostVersion; }

qorvel::link::LinkSettings ModuleLinkSettings() {
    return {
        .openSettleMs = 0,
        .eotAckSeconds = 1.0,
        .legacyReplySeconds = 0.5,
        .quietSilencesCommErrors = false,
        .fixedHostVersion = kHostVersion,
    };
}

// Order matters here: moving theComm above theLinkHost would hand it a reference to an object not
// yet built.
ModuleLinkHost theLinkHost;
qorvel::link::CComm theComm(theLinkHost, ModuleLinkSettings());
// The negotiation and the identification, once the link object exists.
[[maybe_unused]] const bool theLinkSetup = ConnectLinkSetup();

DeviceLinkOpener& ModuleDeviceLink() {
    static qorvel::module::CommOpener opener(theComm);
    return opener;
}

qorvel::parameters::ModelNumberLink& ModuleModelNumberLink() {
    static qorvel::module::CommModelNumberLink link(theComm);
    return link;
}

int CQorvel32App::OnGetAedDevicedId() { return qorvel::module::IdentifyDevice(theComm, ParameterHost()); }

void CQorvel32App::RunComPortDlg() { PortSettings().RunComPortDlg(); }

void CQorvel32App::OnAutoDetect() { qorvel::module::RunAutoDetect(theComm, PortSettings()); }

void CQorvel32App::DelayMs(int milliseconds) { theComm.DelayMs(milliseconds); }

}  // namespace qorvel32
