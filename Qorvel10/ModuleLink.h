#pragma once
// The module's link object and what the link reaches of this module: the application's message
// routine and flags, and the global document's port, program path, reply header and identity.
#include "Qorvel10/CQorvel10App.h"
#include "common/link/CComm.h"
#include "common/parameters/ModelNumberLink.h"

namespace qorvel10 {

class ModuleLinkHost final : public qorvel::link::LinkHost {
public:
    int ShowMessage(unsigned id, unsigned style, unsigned helpId) override;
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) override;
    std::string LoadText(unsigned id) const override;
    std::string FormatErrorWithCode(long code) const override;
    void ShowLastSystemError(int error) override;
    bool IsSilent() const override;
    bool IsIrMode() const override;
    void SetIrMode(bool on) override;
    qorvel::link::ProductVersion GetProductVersion() const override;
    int PortNumber() const override;
    std::filesystem::path ProgramPath() const override;
    void StoreReplyHeader(std::span<const std::uint8_t> header) override;
    void StoreDeviceIdentity(std::span<const std::uint8_t, 14> record) override;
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
