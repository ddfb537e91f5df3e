/*
 * Builds, on first call, the module's one automation host from the application object, the
 * document, the command host, the automation table and a maker of hidden main dialogs; later calls
 * return it.
 */
#include "Qorvel10/ModuleAutomationHost.h"

#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleCommandHost.h"
#include "Qorvel10/data/AutomationTable.h"
#include "Qorvel10/qvdlg.h"
#include "common/automation/HiddenDialogOf.h"

namespace qorvel10 {

qorvel::automation::AppAutomationHost& AutomationHost() {
    static qorvel::automation::AppAutomationHost host({
        .app = theApp,
        .document = theDoc,
        .factory = CommandHost(),
        .table = ModuleAutomationTable(),
        .makeMainDialog = qorvel::automation::MakeHiddenDialog<CQorvelDlg>,
    });
    return host;
}

}  // namespace qorvel10
