#include "Qorvel32/ModuleHost.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/data/ModuleTables.h"

namespace qorvel32 {

// Built right after theApp, before the document that is bound to it.
__attribute__((init_priority(1001))) CFileClass theDoc;

CFileClass::CFileClass() : ParameterDocument(qorvel32::ParameterHost()) {}

ModuleParameterHost& ParameterHost() {
    static ModuleParameterHost host;
    return host;
}

int ModuleParameterHost::ShowMessage(unsigned id, unsigned style, unsigned helpId) {
    return theApp.ShowMessage(id, style, helpId);
}

int ModuleParameterHost::ShowMessageText(std::string_view text, unsigned style, unsigned helpId) {
    return theApp.ShowMessageText(text, style, helpId);
}

std::string ModuleParameterHost::LoadText(unsigned id) const { return theApp.LoadText(id); }

bool ModuleParameterHost::IsFactoryMode() const { return theApp.m_bFactory != 0; }

long ModuleParameterHost::CallsInProgress() const { return Module().GetLockCount(); }

qorvel::parameters::CAedInfo& ModuleParameterHost::IdentifiedAed() { return theApp.m_aedInfo; }

bool ModuleParameterHost::IsFeatureSupported(int) const { return false; }

int ModuleParameterHost::OpenDeviceLink(int renegotiate) { return theApp.OpenDeviceLink(renegotiate); }

void ModuleParameterHost::OnAutoDetect() { theApp.OnAutoDetect(); }

qorvel::parameters::ParameterDocument& ModuleParameterHost::Document() { return theDoc; }

const qorvel::parameters::ParameterTables& ModuleParameterHost::Tables() const { return ModuleParameterTables(); }

}  // namespace qorvel32
