#pragma once
// What the shared command dialogs (identifier pages, battery settings, test console) reach of
// this module: the application's message routine, silent flag and OpenDeviceLink, the module's
// link object, the global document's reply header and temporary files, and the module's tables.
#include "common/factory/FactoryHost.h"
#include "common/identifiers/IdentifierHost.h"

namespace qorvel32 {

class ModuleCommandHost final : public qorvel::factory::FactoryHost, public qorvel::identifiers::IdentifierHost {
public:
    int ShowMessage(unsigned id, unsigned style, unsigned helpId) override;
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) override;
    std::string LoadText(unsigned id) const override;
    bool IsSilent() const override;
    int OpenDeviceLink(int renegotiate) override;
    qorvel::link::CComm& Link() override;
    std::span<const std::uint8_t> ReplyHeader() const override;
    std::filesystem::path ParameterFilePath() const override;
    std::filesystem::path ErrorFilePath() const override;
    const qorvel::identifiers::IdentifierSettings& Identifiers() const override;

    const qorvel::factory::BatterySettingTable& BatteryTable() const override;
    const qorvel::factory::TestConsoleTable& ConsoleTable() const override;
    qorvel::factory::TestConsoleState& ConsoleState() override;
};

// The module's one host object of the command dialogs.
ModuleCommandHost& CommandHost();

// The pages' settings in this module.
const qorvel::identifiers::IdentifierSettings& ModuleIdentifierSettings();

}  // namespace qorvel32
