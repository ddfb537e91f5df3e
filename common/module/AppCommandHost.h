#pragma once
// The command dialogs' host of a module (identifier pages, battery settings, test console): its
// application object's message routine, silent flag and OpenDeviceLink, its link object, its
// document's reply header and temporary files, and its tables. Each module builds one from its
// own objects.
#include "common/factory/FactoryHost.h"
#include "common/identifiers/IdentifierHost.h"

namespace qorvel::parameters {
class ParameterDocument;
}

namespace qorvel::module {

class ModuleApp;

class AppCommandHost final : public factory::FactoryHost, public identifiers::IdentifierHost {
public:
    struct Binding {
        ModuleApp& app;
        link::CComm& comm;
        parameters::ParameterDocument& document;
        const factory::BatterySettingTable& battery;
        const factory::TestConsoleTable& console;
        const identifiers::IdentifierSettings& identifiers;
    };
    explicit AppCommandHost(Binding binding) : b_(binding) {}

    int ShowMessage(unsigned id, unsigned style, unsigned helpId) override;
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) override;
    std::string LoadText(unsigned id) const override;
    bool IsSilent() const override;
    int OpenDeviceLink(int renegotiate) override;
    link::CComm& Link() override { return b_.comm; }
    std::span<const std::uint8_t> ReplyHeader() const override;
    std::filesystem::path ParameterFilePath() const override;
    std::filesystem::path ErrorFilePath() const override;
    const identifiers::IdentifierSettings& Identifiers() const override { return b_.identifiers; }

    const factory::BatterySettingTable& BatteryTable() const override { return b_.battery; }
    const factory::TestConsoleTable& ConsoleTable() const override { return b_.console; }
    // The test block and the remembered arguments live as long as the module.
    factory::TestConsoleState& ConsoleState() override { return state_; }

private:
    Binding b_;
    factory::TestConsoleState state_;
};

}  // namespace qorvel::module
