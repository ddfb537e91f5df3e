#include "Qorvel10/CQorvel10App.h"

#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/ModuleStrings.h"
#include "Qorvel10/CFileClass.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qorvel10 {

// Built before every other static object of the module, so that their constructors may use it.
__attribute__((init_priority(1000))) CQorvel10App theApp;

platform::com::ComModule& Module() {
    static platform::com::ComModule module;
    return module;
}

namespace {
constexpr const char* kCaption = "Qorvel10";
constexpr unsigned kMsgNotSupportingCodeUpdates = 8083;
constexpr unsigned kMsgConnectionNotEstablished = 8084;
constexpr unsigned kMsgErrorCodeIs = 9577;
constexpr unsigned kMsgClickOkToContinue = 9578;
constexpr int kProtocolLegacyName = 1;
constexpr int kProtocolCommand = 2;
}  // namespace

CQorvel10App::CQorvel10App() = default;
CQorvel10App::~CQorvel10App() = default;

bool CQorvel10App::InitInstance() {
    theDoc.SetModelNumberLink(&ModuleModelNumberLink());
    InitTempFiles();
    return true;
}

int CQorvel10App::ExitInstance() { return 0; }

int CQorvel10App::ShowMessage(unsigned stringId, unsigned style, unsigned helpId) {
    return ShowMessageText(ModuleStrings().Load(stringId), style, helpId);
}

int CQorvel10App::ShowMessageText(std::string_view text, unsigned style, unsigned /*helpId*/) {
    if (!m_bSilent) return platform::ui::MessageBox(text, kCaption, style);
    if (m_pErrLog) {
        std::string line(text);
        line += "\r\n";
        m_pErrLog->Write(line);
    }
    m_nResult = std::max(m_nResult, 3);
    return platform::ui::IDOK;
}

std::string CQorvel10App::FormatErrorWithCode(long code) const {
    return ModuleStrings().Load(kMsgErrorCodeIs) + " " + std::to_string(code) +
           ModuleStrings().Load(kMsgClickOkToContinue);
}

void CQorvel10App::ShowLastSystemError() {
    ShowMessageText(std::strerror(errno), 0, 0);
}

DeviceLinkOpener& CQorvel10App::DeviceLink() const { return link_ ? *link_ : ModuleDeviceLink(); }

int CQorvel10App::OpenDeviceLink(int renegotiate) {
    DeviceLinkOpener& link = DeviceLink();
    int established = link.EstablishComm(renegotiate);
    if (!established) {
        ShowMessage(kMsgConnectionNotEstablished, 0, 0);
        return 0;
    }
    switch (link.LinkProtocol()) {
    case kProtocolCommand:
        return established;
    case kProtocolLegacyName:
        ShowMessage(kMsgNotSupportingCodeUpdates, 0, 0);
        return established;
    default:
        ShowMessage(kMsgConnectionNotEstablished, 0, 0);
        return 0;
    }
}

void CQorvel10App::OnAutoDetect() {
    if (autoDetector_) autoDetector_(*this);
}

int CQorvel10App::RunCommandLine(const std::string& commandLine) {
    if (runner_) return runner_(*this, commandLine);
    // No automation commands are installed: every line names no command.
    m_nResult = 1;
    return m_nResult;
}

}  // namespace qorvel10
