/*
 * Answers the shared transactions' questions by forwarding each one to theApp, theDoc, theComm,
 * the parameter host or the PC card sector routines. The host keeps no state of its own: silent
 * mode, the run result and the data location are read and written in theApp and theDoc.
 * TransactionHost builds one object on its first call and returns it on every call.
 */
#include "Qorvel32/ModuleTransactionHost.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/DataLocation.h"
#include "Qorvel32/ModuleHost.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/PcCardParameters.h"
#include "Qorvel32/data/TransactionRules.h"
#include "common/parameters/CParametersDlg.h"

namespace qorvel32 {

namespace qt = qorvel::transactions;

qorvel::parameters::ParameterHost& ModuleTransactionHost::Parameters() { return ParameterHost(); }
qorvel::link::CComm& ModuleTransactionHost::Link() { return theComm; }
const qt::TransactionRules& ModuleTransactionHost::Rules() const { return ModuleTransactionRules(); }
// theApp keeps silent mode as an int. Any nonzero value reads as silent, and SetSilent writes only
// 1 or 0.
bool ModuleTransactionHost::IsSilent() const { return theApp.m_bSilent != 0; }
void ModuleTransactionHost::SetSilent(bool on) { theApp.SetSilentMode(on ? 1 : 0); }
// Returns a reference into theApp, so a transaction's write to it changes theApp's result
// directly.
int& ModuleTransactionHost::RunResult() { return theApp.m_nResult; }
bool ModuleTransactionHost::IsDeviceAccepted() const { return theApp.IsDeviceAccepted(); }
int ModuleTransactionHost::IdentifyDevice() { return theApp.OnGetAedDevicedId(); }
// The Selectable Options list over this module's rows.
int ModuleTransactionHost::RunParametersDlg() { return qorvel::parameters::RunParametersDlg(ParameterHost()); }
int ModuleTransactionHost::ChooseGetLocation() { return theApp.RunGetLocationDlg(); }
int ModuleTransactionHost::ChooseSetLocation() { return theApp.RunSetLocationDlg(); }

// Any value the choice never leaves counts as the AED's memory.
qt::Location ModuleTransactionHost::CurrentLocation() const {
    switch (theDoc.m_dataLocation) {
    case kLocationAedCardSlot: return qt::Location::DeviceCardSlot;
    case kLocationPcCard: return qt::Location::PcCard;
    default: return qt::Location::DeviceMemory;
    }
}

// Both card calls pass the caller's span straight through and return the routine's success flag
// unchanged.
bool ModuleTransactionHost::ReadCardSector(std::span<std::uint8_t> sector) { return ReadCardParameterSector(sector); }
bool ModuleTransactionHost::WriteCardSector(std::span<const std::uint8_t> sector) {
    return WriteCardParameterSector(sector);
}

ModuleTransactionHost& TransactionHost() {
    static ModuleTransactionHost host;
    return host;
}

}  // namespace qorvel32
