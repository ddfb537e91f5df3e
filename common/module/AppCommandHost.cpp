/*
 * Answers each command-dialog request from the bound objects. Messages, texts, the silent flag and
 * the link opening go to the module's application object. The reply header and both temporary file
 * paths are read from its parameter document at every call.
 */
#include "common/module/AppCommandHost.h"

#include "common/module/ModuleApp.h"
#include "common/parameters/ParameterDocument.h"

namespace qorvel::module {

int AppCommandHost::ShowMessage(unsigned id, unsigned style, unsigned helpId) {
    return b_.app.ShowMessage(id, style, helpId);
}
int AppCommandHost::ShowMessageText(std::string_view text, unsigned style, unsigned helpId) {
    return b_.app.ShowMessageText(text, style, helpId);
}
std::string AppCommandHost::LoadText(unsigned id) const { return b_.app.LoadText(id); }
// The application keeps silent mode as an int, and any non-zero value counts as silent.
bool AppCommandHost::IsSilent() const { return b_.app.m_bSilent != 0; }
int AppCommandHost::OpenDeviceLink(int renegotiate) { return b_.app.OpenDeviceLink(renegotiate); }
// The span views the document's buffer rather than copying it, so it sees whatever header was
// stored last.
std::span<const std::uint8_t> AppCommandHost::ReplyHeader() const { return b_.document.m_replyHeader; }
std::filesystem::path AppCommandHost::ParameterFilePath() const { return b_.document.m_paramFilePath; }
std::filesystem::path AppCommandHost::ErrorFilePath() const { return b_.document.m_errorFilePath; }

}  // namespace qorvel::module
