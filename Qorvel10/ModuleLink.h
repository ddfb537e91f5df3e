#pragma once
// The module's link object and what the link reaches of this module: the application's message
// routine and flags, and the global document's port, program path, reply header and identity.
#include "Qorvel10/CQorvel10App.h"
#include "common/link/CComm.h"
#include "common/module/LinkBinding.h"
#include "common/parameters/ModelNumberLink.h"

namespace qorvel10 {

// The link's view of theApp and theDoc; the error tail and the product version are this
// module's.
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

// Connects the baud negotiation to theComm and the port detection to the application object;
// returns true.
bool ConnectLinkSetup();

// OpenDeviceLink's view of theComm.
DeviceLinkOpener& ModuleDeviceLink();
// The document's view of theComm for its model-number fetch.
qorvel::parameters::ModelNumberLink& ModuleModelNumberLink();

}  // namespace qorvel10
