#include "Qorvel10/CQorvel10x.h"

#include "Qorvel10/CQorvel10App.h"
#include "common/version/VersionInfo.h"
#include "Qorvel10/qvdlg.h"

#include <algorithm>
#include <cstring>

namespace qorvel10 {

namespace {
constexpr std::size_t kMinimumCommandLine = 5;
constexpr int kNoCommand = 1;
constexpr int kExitButton = 1;
}  // namespace

HRESULT CQorvel10x::Start(unsigned char* cmdline, int* errCode) {
    return Run(Variant::Start, cmdline, nullptr, 0, errCode);
}

HRESULT CQorvel10x::Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) {
    // The caller passes the address of its 60-byte buffer itself.
    return Run(Variant::Start2, cmdline, reinterpret_cast<unsigned char*>(aedInfo), 0, errCode);
}

HRESULT CQorvel10x::Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory, int* errCode) {
    return Run(Variant::Start3, cmdline, reinterpret_cast<unsigned char*>(aedInfo), isfactory, errCode);
}

HRESULT CQorvel10x::GetComVersion(int* major, int* minor) {
    if (!major || !minor) return platform::com::E_POINTER;
    *major = 0;
    *minor = 0;
    qorvel::GetProductVersionNumbers(major, minor);
    return platform::com::S_OK;
}

int CQorvel10x::ExecuteCommandLine(const std::string& commandLine) {
    return theApp.RunCommandLine(commandLine);
}

HRESULT CQorvel10x::Run(Variant variant, const unsigned char* cmdline, unsigned char* aedInfo, int isfactory,
                        int* errCode) {
    if (!errCode) return platform::com::E_POINTER;
    Module().Lock();
    if (variant == Variant::Start3) theApp.SetFactoryMode(isfactory);
    theApp.InitTempFiles();
    std::string line = cmdline ? reinterpret_cast<const char*>(cmdline) : "";
    theApp.m_nResult = 0;

    bool ran = false;
    if (line.size() >= kMinimumCommandLine) {
        theApp.SetSilentMode(1);
        int r = ExecuteCommandLine(line);
        if (r != kNoCommand) {
            *errCode = variant == Variant::Start3 ? theApp.m_nResult : r;
            ran = true;
        }
    }
    if (!ran) {
        theApp.SetSilentMode(0);
        CQorvelDlg dialog(nullptr);
        int ended = dialog.DoModal();
        if (variant == Variant::Start) *errCode = ended == kExitButton ? theApp.m_nResult : 0;
        else *errCode = theApp.m_nResult;
    }

    Module().Unlock();
    if (variant != Variant::Start && aedInfo) {
        auto block = theApp.m_aedInfo.Block();
        std::copy(block.begin(), block.end(), aedInfo);
    }
    theApp.m_nResult = 0;
    return platform::com::S_OK;
}

}  // namespace qorvel10
