/*
 * Implements the parameter host by forwarding to the objects in its binding, so both modules share
 * this code and differ only in what they bind. The application object supplies messages, flags and
 * the identified AED, the COM module's lock count stands for calls in progress, and auto-detection
 * is the module's own function.
 */
#include "common/module/AppParameterHost.h"

namespace qorvel::module {

int AppParameterHost::ShowMessage(unsigned id, unsigned style, unsigned helpId) {
    return b_.app.ShowMessage(id, style, helpId);
}
int AppParameterHost::ShowMessageText(std::string_view text, unsigned style, unsigned helpId) {
    return b_.app.ShowMessageText(text, style, helpId);
}
std::string AppParameterHost::LoadText(unsigned id) const { return b_.app.LoadText(id); }
// Factory mode is stored as an int, and any non-zero value counts.
bool AppParameterHost::IsFactoryMode() const { return b_.app.m_bFactory != 0; }
long AppParameterHost::CallsInProgress() const { return b_.comModule.GetLockCount(); }
parameters::CAedInfo& AppParameterHost::IdentifiedAed() { return b_.app.m_aedInfo; }
bool AppParameterHost::IsFeatureSupported(int code) const {
    // A module bound with answersCapabilities false answers no to every code without consulting
    // m_aedInfo.
    return b_.answersCapabilities && b_.app.m_aedInfo.IsFeatureSupported(code);
}
int AppParameterHost::OpenDeviceLink(int renegotiate) { return b_.app.OpenDeviceLink(renegotiate); }
void AppParameterHost::OnAutoDetect() { b_.autoDetect(); }
parameters::ParameterDocument& AppParameterHost::Document() { return b_.document; }
const parameters::ParameterTables& AppParameterHost::Tables() const { return b_.tables; }

}  // namespace qorvel::module
