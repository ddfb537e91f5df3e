// The module's side of finding the device: the identification exchange taken into the
// document and the application object, the baud negotiation of the module's link, and the port
// selection and detection on the document's settings.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "common/link/BaudNegotiation.h"
#include "common/link/Identification.h"
#include "common/link/PortDetection.h"
#include "common/link/PortDialogs.h"
#include "common/link/PortSettingsHost.h"
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/ModuleHost.h"
#include "common/parameters/IdentificationReply.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

namespace qorvel10 {
namespace {

class ModulePortSettings final : public qorvel::link::PortSettingsHost {
public:
    int Port() const override { return theDoc.m_port; }
    void SetPort(int port) override { theDoc.m_port = static_cast<std::uint8_t>(port); }
    std::uint32_t MoreComPorts() const override { return theDoc.m_moreComPorts; }
    void SetMoreComPorts(std::uint32_t on) override { theDoc.m_moreComPorts = on; }
    void SetUartType(std::uint8_t type) override { theDoc.m_uartType = type; }
    void WriteSetting(int code) override { theApp.WriteSetting(code); }
    void RunComPortDlg() override { theApp.RunComPortDlg(); }
    void RunResultsDlg() override {
        qorvel::link::CComResultsDlg results(theLinkHost, theComm.m_portStatus);
        results.DoModal();
    }
};

ModulePortSettings& PortSettings() {
    static ModulePortSettings settings;
    return settings;
}

void AutoDetect(CQorvel10App&) {
    theComm.m_bQuiet = 1;
    {
        qorvel::link::CAutoDetectDlg method(
            [](bool automatic) { qorvel::link::RunPortDetection(theComm, PortSettings(), automatic); });
        method.DoModal();
    }
    theComm.m_bQuiet = 0;
}

}  // namespace

int CQorvel10App::OnGetAedDevicedId() {
    if (!qorvel::link::ExchangeDeviceId(theComm)) return 0;
    qorvel::parameters::TakeIdentificationReply(
        ParameterHost(), std::span<const std::uint8_t, qorvel::parameters::kIdentificationReplySize>(theComm.m_ioBuffer));
    return 1;
}

void CQorvel10App::RunComPortDlg() {
    qorvel::link::CComPortDlg dialog(PortSettings());
    dialog.DoModal();
}

bool ConnectLinkSetup() {
    static qorvel::link::BaudNegotiation negotiation([] { return theApp.OnGetAedDevicedId(); });
    theComm.SetNegotiation(&negotiation);
    theApp.SetAutoDetector(AutoDetect);
    return true;
}

}  // namespace qorvel10
