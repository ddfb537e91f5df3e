/*
 * Builds the one AppCommandHost on the first call, from theApp, theComm, theDoc and the module's
 * battery, console and identifier tables, and returns that same object on every later call.
 */
#include "Qorvel32/ModuleCommandHost.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/data/CommandTables.h"

namespace qorvel32 {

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

}  // namespace qorvel32
