/*
 * Builds, on first call, the module's one command host from the application object, link, document
 * and battery, console and identifier tables.
 */
#include "Qorvel10/ModuleCommandHost.h"

#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/data/CommandTables.h"

namespace qorvel10 {

qorvel::module::AppCommandHost& CommandHost() {
    static qorvel::module::AppCommandHost host({
        .app = theApp,
        .comm = theComm,
        .document = theDoc,
        .battery = ModuleBatteryTable(),
        .console = ModuleConsoleTable(),
        .identifiers = ModuleIdentifierSettings(),
    });
    return host;
}

}  // namespace qorvel10
