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

}  // namespace qorvel10
