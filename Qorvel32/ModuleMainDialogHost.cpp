#include "Qorvel32/ModuleMainDialogHost.h"

#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleHost.h"
#include "Qorvel32/ModuleLink.h"

namespace qorvel32 {

qorvel::parameters::ParameterHost& ModuleMainDialogHost::Parameters() { return ParameterHost(); }
bool ModuleMainDialogHost::IsSilent() const { return theApp.m_bSilent != 0; }
void ModuleMainDialogHost::ReadSettings() { theApp.ReadSettings(); }
int& ModuleMainDialogHost::OptionsChoice() { return theApp.m_nOptionsChoice; }
void ModuleMainDialogHost::RunComPortDlg() { theApp.RunComPortDlg(); }
void ModuleMainDialogHost::ForgetBaudRate() { theComm.SetBaudKnown(0); }
bool ModuleMainDialogHost::IsLinkEstablished() const { return theComm.IsCommEstablished(); }
void ModuleMainDialogHost::EndLink() { theComm.EndComm(); }
std::string ModuleMainDialogHost::BuildDate() const { return __DATE__; }
std::string ModuleMainDialogHost::BuildTime() const { return __TIME__; }

ModuleMainDialogHost& MainDialogHost() {
    static ModuleMainDialogHost host;
    return host;
}

}  // namespace qorvel32
