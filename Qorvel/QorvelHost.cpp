/*
 * Runs one launch of the module. LaunchModule calls StartModule with the identity block's storage
 * and records the result as the application's exit code. StartModule creates the module's class,
 * checks that its version equals this program's, and calls Start3. Each failure shows a message,
 * sets failure_ and returns 0, so callers must read Failure() to tell a failed launch from a run
 * result of 0.
 */
#include "Qorvel/QorvelHost.h"

#include "Qorvel/LauncherStrings.h"
#include "Qorvel/qorvel.h"
#include "Qorvel10/IQorvel10x.h"
#include "common/version/VersionInfo.h"
#include "platform/com/Activation.h"
#include "platform/ui/MessageBox.h"

#include <array>
#include <cstring>

namespace qorvel {

using namespace platform::com;

CQorvelDlg::CQorvelDlg(CQorvelApp& app) : app_(app) {}
CQorvelDlg::~CQorvelDlg() = default;

int CQorvelDlg::LaunchModule(const std::string& commandLine) {
    int result = RunModule(commandLine);
    app_.SetExitCode(result);
    CanExit();
    return result;
}

int CQorvelDlg::RunModule(const std::string& commandLine) {
    return StartModule(commandLine, m_aedInfo.MutableBlock().data());
}

int CQorvelDlg::StartModule(const std::string& commandLine, unsigned char* aedInfo) {
    failure_ = LaunchFailure::None;
    // A line cut to fit would be another command: its rest could name another file or port.
    if (commandLine.size() > kMaxCommandLine) {
        app_.ShowMessage(IDS_COMMAND_LINE_TOO_LONG);
        failure_ = LaunchFailure::CommandLineTooLong;
        return 0;
    }
    // Zeroed and one byte longer than the limit: a 499-byte line fills positions 0 to 498 and
    // leaves position 499 as its terminating zero.
    std::array<char, kMaxCommandLine + 1> buffer{};
    std::memcpy(buffer.data(), commandLine.data(), commandLine.size());
    m_nFactory = 0;

    qorvel10::IQorvel10x* module = nullptr;
    HRESULT hr = CoCreateInstance(qorvel10::CLSID_Qorvel10x, nullptr, CLSCTX_ALL, qorvel10::IID_IQorvel10x,
                                  reinterpret_cast<void**>(&module));
    if (FAILED(hr) || !module) {
        // A pointer that was set is released even when hr reports failure.
        if (module) module->Release();
        app_.ShowMessage(IDS_MODULE_NOT_CREATED);
        failure_ = LaunchFailure::ModuleNotCreated;
        return 0;
    }
    m_aedInfo.Reset();
    int major = 0, minor = 0;
    module->GetComVersion(&major, &minor);
    if (!CheckModuleVersion(major, minor)) {
        module->Release();
        failure_ = LaunchFailure::VersionMismatch;
        return 0;
    }
    int errCode = 0;
    // aedInfo is the block's own address cast to the declared type, and the module casts it back.
    // m_nFactory was set to 0 above, so isfactory is never 1 here.
    hr = module->Start3(reinterpret_cast<unsigned char*>(buffer.data()), reinterpret_cast<unsigned char**>(aedInfo),
                        m_nFactory, &errCode);
    if (FAILED(hr)) {
        app_.ShowMessage(IDS_MODULE_START_FAILED);
        module->Release();
        failure_ = LaunchFailure::StartFailed;
        return 0;
    }
    module->Release();
    return errCode;
}

bool CQorvelDlg::CheckModuleVersion(int major, int minor) {
    int ownMajor = 0, ownMinor = 0;
    GetProductVersionNumbers(&ownMajor, &ownMinor);
    // Both parts must match: a module at 10.2 against this program's 10.3 shows the mismatch
    // message.
    if (major == ownMajor && minor == ownMinor) return true;
    app_.ShowMessage(IDS_VERSION_MISMATCH);
    return false;
}

bool CQorvelDlg::CanExit() {
    // While an automation client holds a proxy the program must stay; there is no window to hide.
    return m_pAutoProxy == nullptr;
}

}  // namespace qorvel
