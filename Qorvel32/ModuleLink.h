#pragma once
// The module's link object, compiled with this module's settings: no pause after opening a
// port, longer waits for an EOT's acknowledgement, a shorter one for the legacy name, transfer
// errors reported also when quiet, and always host version 9.10 in the identification.
#include "Qorvel32/CQorvel32App.h"
#include "common/link/CComm.h"
#include "common/module/LinkBinding.h"
#include "common/parameters/ModelNumberLink.h"

namespace qorvel32 {

// The link's view of theApp and theDoc. Its port messages end in a text of their own; the
// product version is never asked, the host version being fixed.
class ModuleLinkHost final : public qorvel::module::AppLinkHost {
public:
    ModuleLinkHost();
    std::string FormatErrorWithCode(long code) const override;
    qorvel::link::ProductVersion GetProductVersion() const override;
};

// The link's settings in this module.
qorvel::link::LinkSettings ModuleLinkSettings();

extern ModuleLinkHost theLinkHost;
// The module's one link object.
extern qorvel::link::CComm theComm;

// OpenDeviceLink's view of theComm.
DeviceLinkOpener& ModuleDeviceLink();
// The document's view of theComm for its model-number fetch.
qorvel::parameters::ModelNumberLink& ModuleModelNumberLink();

}  // namespace qorvel32
