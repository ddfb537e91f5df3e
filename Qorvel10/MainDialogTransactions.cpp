// The main dialog's transactions: the shared get and set run on this module's host, with the
// dialog seen through the transactions' view of it.
#include "Qorvel10/MainDialogTransactions.h"

#include "Qorvel10/CFileClass.h"
#include "Qorvel10/ModuleTransactionHost.h"
#include "Qorvel10/qvdlg.h"
#include "common/transactions/GetTransaction.h"
#include "common/transactions/ParameterBlock.h"
#include "common/transactions/SetHandlers.h"
#include "common/transactions/SetTransaction.h"
#include "common/transactions/TransactionDialog.h"

namespace qorvel10 {

namespace {

namespace qt = qorvel::transactions;

// Adapts CQorvelDlg to the shared TransactionDialog interface. The flags are returned by
// reference, so the shared transaction code reads and writes the dialog's own members.
class DialogView final : public qt::TransactionDialog {
public:
    explicit DialogView(CQorvelDlg& dialog) : dialog_(dialog) {}
    int& ModelChangePending() override { return dialog_.m_bModelChangePending; }
    int& IdentityRefused() override { return dialog_.m_bIdentityRefused; }
    int& GetFailed() override { return dialog_.m_bGetFailed; }
    int& RecordCleared() override { return dialog_.m_bRecordCleared; }
    void ParametersToControls() override { dialog_.ParametersToControls(); }
    void ControlsToParameters() override { dialog_.ControlsToParameters(); }
    void EnableControls(int disableAll) override { dialog_.EnableControlsByCapability(disableAll); }
    void EnableControl(int id, bool enable) override { dialog_.EnableDlgItem(id, enable); }
    std::string ControlText(int id) const override { return dialog_.GetDlgItemText(id); }

private:
    // Only a reference is held: each view is made on the stack for a single call and must not
    // outlive the dialog.
    CQorvelDlg& dialog_;
};

// Each button handler wraps the dialog in a fresh view and runs the shared transaction with the
// module's transaction host.
class ModuleTransactions final : public MainDialogTransactions {
public:
    void OnGetAedConfiguration(CQorvelDlg& dialog) override {
        DialogView view(dialog);
        qt::OnGetAedConfiguration(TransactionHost(), view);
    }
    void OnSetAedConfiguration(CQorvelDlg& dialog) override {
        DialogView view(dialog);
        qt::OnSetAedConfiguration(TransactionHost(), view);
    }
    void OnRestoreDefaultConfiguration(CQorvelDlg& dialog) override {
        DialogView view(dialog);
        qt::OnRestoreDefaultConfiguration(TransactionHost(), view);
    }
    void OnChangeModelNumber(CQorvelDlg& dialog) override {
        DialogView view(dialog);
        qt::OnChangeModelNumber(TransactionHost(), view);
    }
};

}  // namespace

MainDialogTransactions& ModuleMainDialogTransactions() {
    // A function-local static, built on the first call, so every caller gets the same object.
    static ModuleTransactions transactions;
    return transactions;
}

// Forwards to the shared get with the module's host, returning its result.
bool CQorvelDlg::GetAedParameters() {
    DialogView view(*this);
    return qt::GetAedParameters(TransactionHost(), view);
}

// The result pointer and attempt count pass through unchanged to the shared set.
bool CQorvelDlg::SetAedParameters(int* result, int attempt) {
    DialogView view(*this);
    return qt::SetAedParameters(TransactionHost(), view, result, attempt);
}

void CQorvelDlg::ShowSetResult(bool completed, int result) { qt::ShowSetResult(TransactionHost(), completed, result); }

// Packs the record into the buffer starting at the given offset, using the shared code and the
// module's host.
void CQorvelDlg::PackParameterBlock(std::span<std::uint8_t> buffer, std::size_t offset) {
    qt::PackParameterBlock(TransactionHost(), buffer, offset);
}

void CQorvelDlg::UnpackParameterBlock(std::span<const std::uint8_t> source, std::size_t offset, CFileClass* document) {
    qt::UnpackParameterBlock(TransactionHost(), source, offset, document);
}

// The reply's fixed 128-byte size is enforced by the span type.
int CQorvelDlg::VerifyWrittenParameters(std::span<const std::uint8_t, 128> reply) {
    return qt::VerifyWrittenParameters(TransactionHost(), reply);
}

}  // namespace qorvel10
