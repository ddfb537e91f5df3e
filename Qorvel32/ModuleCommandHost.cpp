#include "Qorvel32/ModuleCommandHost.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/ModuleStrings.h"
#include "Qorvel32/data/CommandTables.h"

namespace qorvel32 {

ModuleCommandHost& CommandHost() {
    static ModuleCommandHost host;
    return host;
}

int ModuleCommandHost::ShowMessage(unsigned id, unsigned style, unsigned helpId) {
    return theApp.ShowMessage(id, style, helpId);
}
int ModuleCommandHost::ShowMessageText(std::string_view text, unsigned style, unsigned helpId) {
    return theApp.ShowMessageText(text, style, helpId);
}
std::string ModuleCommandHost::LoadText(unsigned id) const { return ModuleStrings().Load(id); }
bool ModuleCommandHost::IsSilent() const { return theApp.m_bSilent != 0; }
int ModuleCommandHost::OpenDeviceLink(int renegotiate) { return theApp.OpenDeviceLink(renegotiate); }
qorvel::link::CComm& ModuleCommandHost::Link() { return theComm; }
std::span<const std::uint8_t> ModuleCommandHost::ReplyHeader() const { return theDoc.m_replyHeader; }
std::filesystem::path ModuleCommandHost::ParameterFilePath() const { return theDoc.m_paramFilePath; }
std::filesystem::path ModuleCommandHost::ErrorFilePath() const { return theDoc.m_errorFilePath; }
const qorvel::identifiers::IdentifierSettings& ModuleCommandHost::Identifiers() const {
    return ModuleIdentifierSettings();
}

const qorvel::factory::BatterySettingTable& ModuleCommandHost::BatteryTable() const { return ModuleBatteryTable(); }
const qorvel::factory::TestConsoleTable& ModuleCommandHost::ConsoleTable() const { return ModuleConsoleTable(); }
// The test block and the remembered arguments live as long as the module.
qorvel::factory::TestConsoleState& ModuleCommandHost::ConsoleState() {
    static qorvel::factory::TestConsoleState state;
    return state;
}

}  // namespace qorvel32
