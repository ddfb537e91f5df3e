#include "Qorvel32/ModuleMainDialogCommands.h"

#include "Qorvel32/CCalibrationData.h"
#include "Qorvel32/CChangePasswordDlg.h"
#include "Qorvel32/CommandDialogs.h"
#include "Qorvel32/MainDialogTransactions.h"
#include "platform/ui/MessageBox.h"

namespace qorvel32 {
namespace {

// The transactions, the password dialog, the battery settings and the MBat console are
// connected; the other buttons do nothing until their work is connected here.
class Commands final : public MainDialogCommands {
public:
    void OnGetAedConfiguration(CQorvel9xDlg& dialog) override { RunGetTransaction(dialog); }
    void OnSetAedConfiguration(CQorvel9xDlg& dialog) override { RunSetTransaction(dialog); }
    void OnRestoreDefaultConfiguration(CQorvel9xDlg& dialog) override { RunRestoreTransaction(dialog); }
    int RunChangePassword(platform::ui::Dialog* parent) override {
        CChangePasswordDlg dialog(parent);
        return dialog.DoModal();
    }
    void RunCalibration(platform::ui::Dialog* parent, const CalibrationStart& start) override { RunCalibrationDlg(parent, start); }
    void RunBatterySettings(platform::ui::Dialog* parent) override { RunBatterySettingDlg(parent); }
    void RunMbat(platform::ui::Dialog* parent) override { RunMBatDlg(parent); }
    void ClearPcCard() override {}
};

}  // namespace

MainDialogCommands& ModuleMainDialogCommands() {
    static Commands commands;
    return commands;
}

}  // namespace qorvel32
