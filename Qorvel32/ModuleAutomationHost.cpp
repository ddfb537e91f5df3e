/*
 * Builds one automation host, on first call, that ties the automation runner to this module's app,
 * document, command host, automation table, hidden-dialog factory and calibration command.
 */
#include "Qorvel32/ModuleAutomationHost.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/CalibrationCommand.h"
#include "Qorvel32/ModuleCommandHost.h"
#include "Qorvel32/data/AutomationTable.h"
#include "common/automation/HiddenDialogOf.h"

namespace qorvel32 {

qorvel::automation::AppAutomationHost& AutomationHost() {
    // A function-local static, built once on first use; every later call returns that same
    // instance.
    static qorvel::automation::AppAutomationHost host({
        .app = theApp,
        .document = theDoc,
        .factory = CommandHost(),
        .table = ModuleAutomationTable(),
        .makeMainDialog = qorvel::automation::MakeHiddenDialog<CQorvel9xDlg>,
        .runCalibration = RunCalibrationCommand,
    });
    return host;
}

}  // namespace qorvel32
