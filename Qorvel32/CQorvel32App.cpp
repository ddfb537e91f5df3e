#include "Qorvel32/CQorvel32App.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/ModuleAutomationHost.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/ModuleMainDialogCommands.h"
#include "Qorvel32/ModuleStrings.h"
#include "common/automation/CommandRunner.h"

namespace qorvel32 {

// Built before every other static object of the module, so that their constructors may use it.
__attribute__((init_priority(1000))) CQorvel32App theApp;

platform::com::ComModule& Module() {
    static platform::com::ComModule module;
    return module;
}

// Silent until the first call decides: a message of the settings reader at load reaches no one.
CQorvel32App::CQorvel32App()
    : ModuleApp({.caption = "Qorvel32", .silentAtLoad = 1, .identity = &ModuleIdentityRules()}) {}
CQorvel32App::~CQorvel32App() = default;

bool CQorvel32App::InitInstance() {
    theDoc.SetModelNumberLink(&ModuleModelNumberLink());
    InitTempFiles();
    ReadSettings();
    CQorvel9xDlg::InstallCommands(&ModuleMainDialogCommands());
    return true;
}

int CQorvel32App::ExitInstance() { return 0; }

std::string CQorvel32App::LoadText(unsigned id) const { return ModuleStrings().Load(id); }

DeviceLinkOpener& CQorvel32App::OwnDeviceLink() const { return ModuleDeviceLink(); }

int CQorvel32App::RunCommandLine(const std::string& commandLine) {
    if (runner_) return runner_(*this, commandLine);
    return qorvel::automation::RunCommandLine(AutomationHost(), commandLine);
}

int CQorvel32App::RunMainDialog() {
    CQorvel9xDlg dialog(nullptr);
    return dialog.DoModal();
}

}  // namespace qorvel32
