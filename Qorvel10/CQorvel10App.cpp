/*
 * Defines the module's one application object and its COM module object. InitInstance links the
 * global document to the module's model number, installs the main dialog's sub-dialogs and then
 * sets up temporary files, in that order. Commands run through a replaceable runner, and detection
 * runs through a detector set from outside.
 */
#include "Qorvel10/CQorvel10App.h"

#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CommandDialogs.h"
#include "Qorvel10/ModuleAutomationHost.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/ModuleStrings.h"
#include "Qorvel10/qvdlg.h"
#include "common/automation/CommandRunner.h"

namespace qorvel10 {

// Built before every other static object of the module, so that their constructors may use it.
__attribute__((init_priority(1000))) CQorvel10App theApp;

platform::com::ComModule& Module() {
    static platform::com::ComModule module;
    return module;
}

namespace {
constexpr unsigned kMsgErrorCodeIs = 9577;
constexpr unsigned kMsgClickOkToContinue = 9578;
}  // namespace

CQorvel10App::CQorvel10App() : ModuleApp({.caption = "Qorvel10", .silentAtLoad = 0, .identity = nullptr}) {}
CQorvel10App::~CQorvel10App() = default;

bool CQorvel10App::InitInstance() {
    theDoc.SetModelNumberLink(&ModuleModelNumberLink());
    // The main dialog's identifier, battery and MBat buttons open this module's dialogs.
    CQorvelDlg::InstallSubDialogs(&ModuleSubDialogs());
    InitTempFiles();
    return true;
}

int CQorvel10App::ExitInstance() { return 0; }

std::string CQorvel10App::LoadText(unsigned id) const { return ModuleStrings().Load(id); }

std::string CQorvel10App::FormatErrorWithCode(long code) const {
    // For code 84 this gives "\nError Code is 84\n\nClick OK to continue...".
    return ModuleStrings().Load(kMsgErrorCodeIs) + " " + std::to_string(code) +
           ModuleStrings().Load(kMsgClickOkToContinue);
}

DeviceLinkOpener& CQorvel10App::OwnDeviceLink() const { return ModuleDeviceLink(); }

void CQorvel10App::OnAutoDetect() {
    // Nothing happens until a detector is set, as ConnectLinkSetup does.
    if (autoDetector_) autoDetector_(*this);
}

int CQorvel10App::RunCommandLine(const std::string& commandLine) {
    // A runner set through SetCommandRunner takes over, and an empty one falls back to the shared
    // runner.
    if (runner_) return runner_(*this, commandLine);
    return qorvel::automation::RunCommandLine(AutomationHost(), commandLine);
}

int CQorvel10App::RunMainDialog() {
    CQorvelDlg dialog(nullptr);
    return dialog.DoModal();
}

}  // namespace qorvel10
