#pragma once
// What the main dialog's buttons start beyond the dialog itself: the get, set and restore
// transactions, the password and calibration dialogs, the battery settings and the MBat
// console. Tests install their own to see which button started what.
#include "platform/ui/Dialog.h"

namespace qorvel32 {

class CQorvel9xDlg;
struct CalibrationStart;

class MainDialogCommands {
public:
    virtual ~MainDialogCommands() = default;
    virtual void OnGetAedConfiguration(CQorvel9xDlg& dialog) = 0;
    virtual void OnSetAedConfiguration(CQorvel9xDlg& dialog) = 0;
    virtual void OnRestoreDefaultConfiguration(CQorvel9xDlg& dialog) = 0;
    // The password dialog, modally over the dialog; the button that ended it (1 for OK).
    virtual int RunChangePassword(platform::ui::Dialog* parent) = 0;
    virtual void RunCalibration(platform::ui::Dialog* parent, const CalibrationStart& start) = 0;
    virtual void RunBatterySettings(platform::ui::Dialog* parent) = 0;
    virtual void RunMbat(platform::ui::Dialog* parent) = 0;
};

}  // namespace qorvel32
