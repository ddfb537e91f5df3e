#include "Qorvel32/ModuleHost.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/PasswordFile.h"
#include "Qorvel32/data/ModuleTables.h"

namespace qorvel32 {

// Built right after theApp, before the document that is bound to it.
__attribute__((init_priority(1001))) CFileClass theDoc;

CFileClass::CFileClass() : ParameterDocument(qorvel32::ParameterHost()) {
    // Until the settings are read.
    m_passwordScramble = kDefaultPasswordScramble;
}

// This module asks its devices no capability questions.
qorvel::module::AppParameterHost& ParameterHost() {
    static qorvel::module::AppParameterHost host({.app = theApp,
                                                  .document = theDoc,
                                                  .comModule = Module(),
                                                  .tables = ModuleParameterTables(),
                                                  .autoDetect = [] { theApp.OnAutoDetect(); },
                                                  .answersCapabilities = false});
    return host;
}

}  // namespace qorvel32
