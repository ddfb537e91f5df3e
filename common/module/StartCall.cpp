#include "common/module/StartCall.h"

#include "common/module/ModuleApp.h"
#include "common/module/ModuleCall.h"
#include "platform/ui/GuiApplication.h"

#include <algorithm>
#include <string>

namespace qorvel::module {

namespace {
constexpr std::size_t kMinimumCommandLine = 5;
constexpr int kNoCommand = 1;
constexpr int kExitButton = 1;
}  // namespace

platform::com::HRESULT RunStartMethod(ModuleApp& app, platform::com::ComModule& module, StartMethod method,
                                      const unsigned char* cmdline, unsigned char* aedInfo, int isfactory,
                                      int* errCode) {
    if (!errCode) return platform::com::E_POINTER;
    // Nothing of the exchange under way is touched: not its temporary files, its mode, its run
    // result or its port.
    if (app.BusyWithExchange()) return platform::com::RPC_E_SERVERCALL_RETRYLATER;
    // Nothing of the call's windows outlives it; a GUI application made for them ends with it.
    platform::ui::GuiApplicationScope gui;
    const ModuleCall call(app);
    // The count of calls in progress numbers this call's temporary files.
    module.Lock();
    if (method == StartMethod::Start3) app.SetFactoryMode(isfactory);
    app.InitTempFiles();
    const std::string line = cmdline ? reinterpret_cast<const char*>(cmdline) : "";
    app.m_nResult = 0;

    bool ran = false;
    if (line.size() >= kMinimumCommandLine) {
        app.SetSilentMode(1);
        const int r = app.RunCommandLine(line);
        if (r != kNoCommand) {
            *errCode = method == StartMethod::Start3 ? app.m_nResult : r;
            ran = true;
        }
    }
    if (!ran) {
        app.SetSilentMode(0);
        const int ended = app.RunMainDialog();
        if (method == StartMethod::Start) *errCode = ended == kExitButton ? app.m_nResult : 0;
        else *errCode = app.m_nResult;
    }

    module.Unlock();
    if (method != StartMethod::Start && aedInfo) {
        const auto block = app.m_aedInfo.Block();
        std::copy(block.begin(), block.end(), aedInfo);
    }
    app.m_nResult = 0;
    return platform::com::S_OK;
}

}  // namespace qorvel::module
