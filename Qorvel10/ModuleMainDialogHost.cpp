#include "Qorvel10/ModuleMainDialogHost.h"

#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleHost.h"
#include "Qorvel10/ModuleLink.h"

namespace qorvel10 {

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

}  // namespace qorvel10
