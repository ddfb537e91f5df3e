/*
 * Connects the link object and a module in both directions. The link's host forwards messages and
 * flags to the application object and stores the reply header and device identity in the global
 * document. The port-settings adapter reads and writes the document's port fields through the
 * parameter host. The free functions run the identification exchange and the auto-detect dialog on
 * a given link.
 */
#include "common/module/LinkBinding.h"

#include "common/link/Identification.h"
#include "common/link/PortDetection.h"
#include "common/link/PortDialogs.h"
#include "common/parameters/IdentificationReply.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/Settings.h"

#include <algorithm>

namespace qorvel::module {

int AppLinkHost::ShowMessage(unsigned id, unsigned style, unsigned helpId) {
    return app_.ShowMessage(id, style, helpId);
}
int AppLinkHost::ShowMessageText(std::string_view text, unsigned style, unsigned helpId) {
    return app_.ShowMessageText(text, style, helpId);
}
std::string AppLinkHost::LoadText(unsigned id) const { return app_.LoadText(id); }
void AppLinkHost::ShowLastSystemError(int error) { app_.ShowSystemError(error); }
bool AppLinkHost::IsSilent() const { return app_.m_bSilent != 0; }
// Infrared mode counts only when the flag is exactly 1, and SetIrMode stores only 0 or 1.
bool AppLinkHost::IsIrMode() const { return app_.m_bIrMode == 1; }
void AppLinkHost::SetIrMode(bool on) { app_.m_bIrMode = on ? 1 : 0; }
int AppLinkHost::PortNumber() const { return doc_.m_port; }
std::filesystem::path AppLinkHost::ProgramPath() const { return doc_.m_programPath; }
// At most the document buffer's size is copied, so a longer header is cut off at the buffer's end.
void AppLinkHost::StoreReplyHeader(std::span<const std::uint8_t> header) {
    auto end = std::copy_n(header.begin(), std::min(header.size(), doc_.m_replyHeader.size()),
                           doc_.m_replyHeader.begin());
    std::fill(end, doc_.m_replyHeader.end(), 0);  // nothing of a longer earlier header stays
}
void AppLinkHost::StoreDeviceIdentity(std::span<const std::uint8_t, 14> record) {
    std::copy(record.begin(), record.end(), doc_.m_deviceIdentity.begin());
}

int DocumentPortSettings::Port() const { return host_.Document().m_port; }
// The document keeps the port in one unsigned byte, so the int is narrowed on storing.
void DocumentPortSettings::SetPort(int port) { host_.Document().m_port = static_cast<std::uint8_t>(port); }
std::uint32_t DocumentPortSettings::MoreComPorts() const { return host_.Document().m_moreComPorts; }
void DocumentPortSettings::SetMoreComPorts(std::uint32_t on) { host_.Document().m_moreComPorts = on; }
void DocumentPortSettings::SetUartType(std::uint8_t type) { host_.Document().m_uartType = type; }
void DocumentPortSettings::WriteSetting(int code) { parameters::WriteSetting(host_, code); }
void DocumentPortSettings::RunComPortDlg() {
    // The dialog is given this adapter, so its choices land in the document and are written
    // through the settings table.
    link::CComPortDlg dialog(*this);
    dialog.DoModal();
}
void DocumentPortSettings::RunResultsDlg() {
    // The results dialog shows the port status the link object currently holds.
    link::CComResultsDlg results(comm_.Host(), comm_.m_portStatus);
    results.DoModal();
}

int IdentifyDevice(link::CComm& comm, parameters::ParameterHost& host) {
    // If the exchange fails, nothing is taken into the document and 0 is returned.
    if (!link::ExchangeDeviceId(comm)) return 0;
    parameters::TakeIdentificationReply(
        host, std::span<const std::uint8_t, parameters::kIdentificationReplySize>(comm.m_ioBuffer));
    return 1;
}

void RunAutoDetect(link::CComm& comm, link::PortSettingsHost& settings) {
    // The link stays quiet for the whole dialog, including every detection run it starts.
    comm.m_bQuiet = 1;
    {
        link::CAutoDetectDlg method(
            [&comm, &settings](bool automatic) { link::RunPortDetection(comm, settings, automatic); });
        method.DoModal();
    }
    // Quiet is set back to 0 after the dialog is destroyed, not to the value it had before.
    comm.m_bQuiet = 0;
}

}  // namespace qorvel::module
