#include "Qorvel10/ModuleLink.h"

#include "Qorvel10/ModuleStrings.h"
#include "common/version/VersionInfo.h"
#include "Qorvel10/CFileClass.h"
#include "common/parameters/IdentityRecord.h"
#include "common/parameters/ModelNumberLink.h"

#include <algorithm>
#include <cerrno>

namespace qorvel10 {

int ModuleLinkHost::ShowMessage(unsigned id, unsigned style, unsigned helpId) {
    return theApp.ShowMessage(id, style, helpId);
}
int ModuleLinkHost::ShowMessageText(std::string_view text, unsigned style, unsigned helpId) {
    return theApp.ShowMessageText(text, style, helpId);
}
std::string ModuleLinkHost::LoadText(unsigned id) const { return ModuleStrings().Load(id); }
std::string ModuleLinkHost::FormatErrorWithCode(long code) const {
    return theApp.FormatErrorWithCode(code);
}
void ModuleLinkHost::ShowLastSystemError(int error) {
    errno = error;  // the failing call's error is the last one when the application reads it
    theApp.ShowLastSystemError();
}
bool ModuleLinkHost::IsSilent() const { return theApp.m_bSilent != 0; }
bool ModuleLinkHost::IsIrMode() const { return theApp.m_bIrMode == 1; }
void ModuleLinkHost::SetIrMode(bool on) { theApp.m_bIrMode = on ? 1 : 0; }
// The module's own product version, which it also reports to hosts.
qorvel::link::ProductVersion ModuleLinkHost::GetProductVersion() const {
    int major = 0, minor = 0;
    qorvel::GetProductVersionNumbers(&major, &minor);
    return {static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor)};
}
int ModuleLinkHost::PortNumber() const { return theDoc.m_port; }
std::filesystem::path ModuleLinkHost::ProgramPath() const { return theDoc.m_programPath; }
void ModuleLinkHost::StoreReplyHeader(std::span<const std::uint8_t> header) {
    auto end = std::copy_n(header.begin(), std::min(header.size(), theDoc.m_replyHeader.size()),
                           theDoc.m_replyHeader.begin());
    std::fill(end, theDoc.m_replyHeader.end(), 0);  // nothing of a longer earlier header stays
}
void ModuleLinkHost::StoreDeviceIdentity(std::span<const std::uint8_t, 14> record) {
    std::copy(record.begin(), record.end(), theDoc.m_deviceIdentity.begin());
}

qorvel::link::LinkSettings ModuleLinkSettings() { return {}; }

ModuleLinkHost theLinkHost;
qorvel::link::CComm theComm(theLinkHost, ModuleLinkSettings());
// The negotiation, the identification and the port detection, once the link object exists.
[[maybe_unused]] const bool theLinkSetup = ConnectLinkSetup();

namespace {
class CommOpener final : public DeviceLinkOpener {
public:
    int EstablishComm(int renegotiate) override { return theComm.EstablishComm(renegotiate); }
    int LinkProtocol() const override { return theComm.m_nLinkProtocol; }
};

// What the document's model-number fetch does with the link.
class DocumentLink final : public qorvel::parameters::ModelNumberLink {
public:
    int IsQuiet() const override { return theComm.m_bQuiet; }
    void SetQuiet(int quiet) override { theComm.m_bQuiet = quiet; }
    int IsBaudRateKnown() const override { return theComm.m_bBaudKnown; }
    void SetBaudRateKnown(int known) override { theComm.SetBaudKnown(known); }
    void EndComm() override { theComm.EndComm(); }
};
}  // namespace

DeviceLinkOpener& ModuleDeviceLink() {
    static CommOpener opener;
    return opener;
}

qorvel::parameters::ModelNumberLink& ModuleModelNumberLink() {
    static DocumentLink link;
    return link;
}

void CQorvel10App::DelayMs(int milliseconds) { theComm.DelayMs(milliseconds); }

}  // namespace qorvel10
