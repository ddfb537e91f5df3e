/*
 * Implements the module's transaction host by forwarding each call to a module global: the
 * parameter host, theComm, the module's transaction rules, and theApp's silent flag, run result,
 * device acceptance, identification and parameters dialog. The host holds no state of its own.
 * TransactionHost keeps one static instance, built on first call.
 */
#include "Qorvel10/ModuleTransactionHost.h"

#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleHost.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/data/TransactionRules.h"

namespace qorvel10 {

qorvel::parameters::ParameterHost& ModuleTransactionHost::Parameters() { return ParameterHost(); }
qorvel::link::CComm& ModuleTransactionHost::Link() { return theComm; }
const qorvel::transactions::TransactionRules& ModuleTransactionHost::Rules() const { return ModuleTransactionRules(); }
// Any nonzero m_bSilent counts as silent; SetSilent writes 1 or 0 through SetSilentMode.
bool ModuleTransactionHost::IsSilent() const { return theApp.m_bSilent != 0; }
void ModuleTransactionHost::SetSilent(bool on) { theApp.SetSilentMode(on ? 1 : 0); }
// Returns a reference, so the shared code writes theApp.m_nResult directly.
int& ModuleTransactionHost::RunResult() { return theApp.m_nResult; }
bool ModuleTransactionHost::IsDeviceAccepted() const { return theApp.IsDeviceAccepted(); }
int ModuleTransactionHost::IdentifyDevice() { return theApp.OnGetAedDevicedId(); }
int ModuleTransactionHost::RunParametersDlg() { return theApp.RunParametersDlg(); }

ModuleTransactionHost& TransactionHost() {
    static ModuleTransactionHost host;
    return host;
}

}  // namespace qorvel10
