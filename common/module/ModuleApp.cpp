/*
 * Implements the message routine and link opening shared by both modules' application objects. A
 * message either goes to a message box or, in silent mode, to the error log, with the run result
 * raised. OpenDeviceLink opens the link through the current opener, then turns its outcome and
 * protocol into a return value and at most one message.
 */
#include "common/module/ModuleApp.h"

#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cstring>

namespace qorvel::module {

namespace {
constexpr unsigned kMsgNotSupportingCodeUpdates = 8083;
constexpr unsigned kMsgConnectionNotEstablished = 8084;
constexpr int kProtocolLegacyName = 1;
constexpr int kProtocolCommand = 2;
}  // namespace

ModuleApp::ModuleApp(const Traits& traits)
    : m_bSilent(traits.silentAtLoad),
      m_aedInfo(traits.identity ? *traits.identity : parameters::CAedInfo::StandardRules()),
      caption_(traits.caption) {}

ModuleApp::~ModuleApp() = default;

int ModuleApp::ShowMessage(unsigned stringId, unsigned style, unsigned helpId) {
    return ShowMessageText(LoadText(stringId), style, helpId);
}

int ModuleApp::ShowMessageText(std::string_view text, unsigned style, unsigned /*helpId*/) {
    // The help id is ignored in both modes.
    if (!m_bSilent) return platform::ui::MessageBox(text, caption_, style);
    if (m_pErrLog) {
        // Each message becomes one log line ending in CR LF. With no open log the text is dropped,
        // but the run result is still raised.
        std::string line(text);
        line += "\r\n";
        m_pErrLog->Write(line);
    }
    // The result only rises. For example, a result of 5 stays 5, while a result of 0 becomes 3.
    m_nResult = std::max(m_nResult, 3);
    // Silent mode answers OK whatever buttons the box would have offered.
    return platform::ui::IDOK;
}

void ModuleApp::ShowSystemError(int error) { ShowMessageText(std::strerror(error), 0, 0); }

// An opener set through SetDeviceLink takes precedence over the module's own.
DeviceLinkOpener& ModuleApp::DeviceLink() const { return link_ ? *link_ : OwnDeviceLink(); }

int ModuleApp::OpenDeviceLink(int renegotiate) {
    DeviceLinkOpener& link = DeviceLink();
    const int established = link.EstablishComm(renegotiate);
    if (!established) {
        // A port that went away and was named with the system's reason needs no second message,
        // nor does an opening the user cancelled; a quiet link showed none, so this one says it.
        if (!link.PortLossReported() && !link.UserCancelled()) ShowMessage(kMsgConnectionNotEstablished, 0, 0);
        return 0;
    }
    switch (link.LinkProtocol()) {
    case kProtocolCommand:
        // With the command protocol, EstablishComm's non-zero result is passed back unchanged.
        return established;
    case kProtocolLegacyName:
        // A device that answered only the legacy name handshake still counts as connected, after
        // kMsgNotSupportingCodeUpdates is shown.
        ShowMessage(kMsgNotSupportingCodeUpdates, 0, 0);
        return established;
    default:
        // Any other protocol value, 0 included, is reported as no connection and returns 0.
        ShowMessage(kMsgConnectionNotEstablished, 0, 0);
        return 0;
    }
}

}  // namespace qorvel::module
