#pragma once
// What the main dialog's buttons start beyond the dialog itself: the get, set and restore
// transactions, the password and calibration dialogs, the battery settings and the MBat
// console, and the clearing of a PC card. The work that builds each connects it here; until
// then its button does nothing.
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
    // Clears the Qorvel options file on a PC card. The Options command never asks for it: its
    // hidden choice is not one the user can make, and no other choice leads here.
    virtual void ClearPcCard() = 0;
};

}  // namespace qorvel32
