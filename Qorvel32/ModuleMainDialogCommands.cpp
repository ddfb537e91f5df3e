/*
 * Binds each main-dialog button of this module to its action. Get, set and restore hand the dialog
 * to the transaction runners. The other commands open their dialogs over the given parent.
 * ModuleMainDialogCommands builds one stateless Commands object on its first call and returns it
 * on every call.
 */
#include "Qorvel32/ModuleMainDialogCommands.h"

#include "Qorvel32/CCalibrationData.h"
#include "Qorvel32/CChangePasswordDlg.h"
#include "Qorvel32/CommandDialogs.h"
#include "Qorvel32/MainDialogTransactions.h"
#include "platform/ui/MessageBox.h"

namespace qorvel32 {
namespace {

// What each button of the module's main dialog starts.
class Commands final : public MainDialogCommands {
public:
    void OnGetAedConfiguration(CQorvel9xDlg& dialog) override { RunGetTransaction(dialog); }
    void OnSetAedConfiguration(CQorvel9xDlg& dialog) override { RunSetTransaction(dialog); }
    void OnRestoreDefaultConfiguration(CQorvel9xDlg& dialog) override { RunRestoreTransaction(dialog); }
    // The password dialog lives only for this call, and its DoModal result is returned unchanged.
    int RunChangePassword(platform::ui::Dialog* parent) override {
        CChangePasswordDlg dialog(parent);
        return dialog.DoModal();
    }
    void RunCalibration(platform::ui::Dialog* parent, const CalibrationStart& start) override { RunCalibrationDlg(parent, start); }
    void RunBatterySettings(platform::ui::Dialog* parent) override { RunBatterySettingDlg(parent); }
    void RunMbat(platform::ui::Dialog* parent) override { RunMBatDlg(parent); }
};

}  // namespace

MainDialogCommands& ModuleMainDialogCommands() {
    static Commands commands;
    return commands;
}

}  // namespace qorvel32
