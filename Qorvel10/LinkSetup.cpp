// The module's side of finding the device: the identification exchange taken into the
// document and the application object, the baud negotiation of the module's link, and the port
// selection and detection on the document's settings.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleHost.h"
#include "Qorvel10/ModuleLink.h"
#include "common/link/BaudNegotiation.h"
#include "common/module/LinkBinding.h"

namespace qorvel10 {
namespace {

qorvel::module::DocumentPortSettings& PortSettings() {
    static qorvel::module::DocumentPortSettings settings(ParameterHost(), theComm);
    return settings;
}

void AutoDetect(CQorvel10App&) { qorvel::module::RunAutoDetect(theComm, PortSettings()); }

}  // namespace

int CQorvel10App::OnGetAedDevicedId() { return qorvel::module::IdentifyDevice(theComm, ParameterHost()); }

void CQorvel10App::RunComPortDlg() { PortSettings().RunComPortDlg(); }

bool ConnectLinkSetup() {
    static qorvel::link::BaudNegotiation negotiation([] { return theApp.OnGetAedDevicedId(); });
    theComm.SetNegotiation(&negotiation);
    theApp.SetAutoDetector(AutoDetect);
    return true;
}

}  // namespace qorvel10
