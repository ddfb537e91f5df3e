/*
 * Joins the arguments, initializes COM, checks the version resource and sets up automation. It
 * then runs one launch through CQorvelDlg and maps its result or failure to the process exit
 * status. InitInstance does all of this and must come before ExitInstance, which releases the GUI
 * application and then COM.
 */
#include "Qorvel/qorvel.h"

#include "Qorvel/AutoProxy.h"
#include "Qorvel/ExitStatus.h"
#include "Qorvel/LauncherStrings.h"
#include "Qorvel/QorvelHost.h"
#include "common/version/VersionInfo.h"
#include "platform/com/Activation.h"
#include "platform/com/Registry.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/version/VersionBlock.h"

#include <cstdio>

namespace qorvel {
namespace {

constexpr const char* kCaption = "Qorvel";

// One leading '-' or '/', then a case-folded match: "/Embedding" and "-AUTOMATION" match,
// "--embedding" does not.
bool IsAutomationSwitch(std::string_view arg) {
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) return false;
    arg.remove_prefix(1);
    auto folded = std::string(arg);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded == "embedding" || folded == "automation";
}

}  // namespace

CQorvelApp::CQorvelApp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!arguments_.empty()) arguments_ += ' ';
        arguments_ += argv[i];
        // The switch stays in arguments_ as well, so it reaches the module's command line.
        if (IsAutomationSwitch(argv[i])) automationSwitch_ = true;
    }
}

CQorvelApp::~CQorvelApp() = default;

int CQorvelApp::ShowMessage(unsigned id, unsigned style) {
    return platform::ui::MessageBox(LauncherStrings().Load(id), kCaption, style);
}

bool CQorvelApp::InitInstance() {
    if (platform::com::FAILED(platform::com::CoInitialize())) {
        ShowMessage(IDP_OLE_INIT_FAILED);
        status_ = kExitOleInitFailed;
        return false;
    }

    std::string product = GetVersionInfoString("ProductVersion");
    std::string file = GetVersionInfoString("FileVersion");
    // A mismatch only warns, and the launch goes on.
    if (product != file) {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "%s  %d: VS_VERSION_INFO: FileVersion (%s) and ProductVersion (%s) do not match",
                      "Qorvel/qorvel.cpp", 70, file.c_str(), product.c_str());
        platform::ui::MessageBox(text, kCaption, platform::ui::MB_ICONSTOP);
    }

    std::uint32_t classCookie = 0;
    if (automationSwitch_) {
        classCookie = RegisterAutomationClassObject();
    } else {
        // The path of the binary that contains IsAutomationSwitch, written as the class's local
        // server.
        auto self = platform::version::ModuleFileName(reinterpret_cast<const void*>(&IsAutomationSwitch));
        // The run goes on: the module may still be found. Whatever stopped the update is named,
        // since the registrations are left as they were.
        std::error_code error;
        if (!UpdateAutomationRegistration(self.string(), error)) {
            const auto file = platform::registry::RegistryFile(platform::registry::Scope::User);
            std::fprintf(stderr, "qorvel: cannot register %s%s\n", kQorvelApplicationProgId,
                         platform::registry::FailureDescription(file, error).c_str());
        }
    }

    // With no arguments, commandLine_ stays empty and the module receives an empty line.
    if (!arguments_.empty()) commandLine_ = arguments_;

    // The module's windows run on this program's GUI application, which ends in ExitInstance.
    platform::ui::EnsureGuiApplication();
    {
        CQorvelDlg host(*this);
        // Proxies made during the launch attach to this host. Clearing it before the host is
        // destroyed keeps later proxies from pointing at it.
        SetProxyHost(&host);
        int result = host.LaunchModule(GetCmdLine());
        switch (host.Failure()) {
        case LaunchFailure::None: status_ = ExitStatusOfRunResult(result); break;
        case LaunchFailure::CommandLineTooLong: status_ = kExitCommandLineTooLong; break;
        case LaunchFailure::ModuleNotCreated: status_ = kExitModuleNotCreated; break;
        case LaunchFailure::VersionMismatch: status_ = kExitVersionMismatch; break;
        case LaunchFailure::StartFailed: status_ = kExitStartFailed; break;
        }
        SetProxyHost(nullptr);
    }
    // Revoked only after the launch, so automation clients can reach the class while the module
    // runs.
    RevokeAutomationClassObject(classCookie);
    return false;
}

int CQorvelApp::ExitInstance() {
    platform::ui::ReleaseGuiApplication();
    platform::com::CoUninitialize();
    return status_;
}

}  // namespace qorvel
