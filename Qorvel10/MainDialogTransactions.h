#pragma once
// The device transactions the main dialog's buttons start.
namespace qorvel10 {

class CQorvelDlg;

class MainDialogTransactions {
public:
    virtual ~MainDialogTransactions() = default;
    virtual void OnGetAedConfiguration(CQorvelDlg& dialog) = 0;
    virtual void OnSetAedConfiguration(CQorvelDlg& dialog) = 0;
    virtual void OnRestoreDefaultConfiguration(CQorvelDlg& dialog) = 0;
    virtual void OnChangeModelNumber(CQorvelDlg& dialog) = 0;
};

// The module's transactions: the shared get and set on this module's host. Main dialogs start
// with them.
MainDialogTransactions& ModuleMainDialogTransactions();

}  // namespace qorvel10
