#include "Qorvel10/ModuleLink.h"

#include "Qorvel10/CFileClass.h"
#include "common/version/VersionInfo.h"

namespace qorvel10 {

ModuleLinkHost::ModuleLinkHost() : AppLinkHost(theApp, theDoc) {}

std::string ModuleLinkHost::FormatErrorWithCode(long code) const { return theApp.FormatErrorWithCode(code); }

// The module's own product version, which it also reports to hosts.
qorvel::link::ProductVersion ModuleLinkHost::GetProductVersion() const {
    int major = 0, minor = 0;
    qorvel::GetProductVersionNumbers(&major, &minor);
    return {static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor)};
}

qorvel::link::LinkSettings ModuleLinkSettings() { return {}; }

ModuleLinkHost theLinkHost;
qorvel::link::CComm theComm(theLinkHost, ModuleLinkSettings());
// The negotiation, the identification and the port detection, once the link object exists.
[[maybe_unused]] const bool theLinkSetup = ConnectLinkSetup();

DeviceLinkOpener& ModuleDeviceLink() {
    static qorvel::module::CommOpener opener(theComm);
    return opener;
}

qorvel::parameters::ModelNumberLink& ModuleModelNumberLink() {
    static qorvel::module::CommModelNumberLink link(theComm);
    return link;
}

void CQorvel10App::DelayMs(int milliseconds) { theComm.DelayMs(milliseconds); }

}  // namespace qorvel10
