#pragma once
// The module's link object and what the link reaches of this module.
#include "Qorvel10/CQorvel10App.h"
#include "link/CComm.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace qorvel10 {

class ModuleLinkHost final : public qorvel::link::LinkHost {
public:
    int ShowMessage(unsigned id, unsigned style, unsigned helpId) override;
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) override;
    std::string LoadText(unsigned id) const override;
    std::string FormatErrorWithCode(long code) const override;
    void ShowLastSystemError() override;
    bool IsSilent() const override;
    bool IsIrMode() const override;
    void SetIrMode(bool on) override;
    qorvel::link::ProductVersion GetProductVersion() const override;
    int PortNumber() const override;
    std::filesystem::path ProgramPath() const override;
    void StoreReplyHeader(std::span<const std::uint8_t> header) override;
    void StoreDeviceIdentity(std::span<const std::uint8_t, 14> record) override;

    // Until the document holds them: the port, program path and what the device last told us.
    int m_nPort = 1;
    std::filesystem::path m_programPath;
    std::array<std::uint8_t, 1024> m_replyHeader{};
    std::array<std::uint8_t, 14> m_deviceIdentity{};
};

// The link's settings in this module.
qorvel::link::LinkSettings ModuleLinkSettings();

extern ModuleLinkHost theLinkHost;
// The module's one link object.
extern qorvel::link::CComm theComm;

// OpenDeviceLink's view of theComm.
DeviceLinkOpener& ModuleDeviceLink();

}  // namespace qorvel10
