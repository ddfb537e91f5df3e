/*
 * Defines the module's global document and its parameter host. The document's constructor fetches
 * that host, whose first call builds it from theApp, theDoc itself, the COM module and the
 * module's tables. Auto-detect is routed to theApp, so the host binds a reference to theDoc while
 * theDoc is still being constructed.
 */
#include "Qorvel10/ModuleHost.h"

#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/data/ModuleTables.h"

namespace qorvel10 {

// Built right after theApp, before the document that is bound to it.
__attribute__((init_priority(1001))) CFileClass theDoc;

CFileClass::CFileClass() : ParameterDocument(qorvel10::ParameterHost()) {}

qorvel::module::AppParameterHost& ParameterHost() {
    static qorvel::module::AppParameterHost host({.app = theApp,
                                                  .document = theDoc,
                                                  .comModule = Module(),
                                                  .tables = ModuleParameterTables(),
                                                  .autoDetect = [] { theApp.OnAutoDetect(); },
                                                  .answersCapabilities = true});
    return host;
}

}  // namespace qorvel10
