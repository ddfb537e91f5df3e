// The main dialog's transactions: the shared get and set run on this module's host, with the
// dialog seen through the transactions' view of it.
#include "Qorvel32/MainDialogTransactions.h"

#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/ModuleTransactionHost.h"
#include "common/transactions/GetTransaction.h"
#include "common/transactions/SetHandlers.h"
#include "common/transactions/SetTransaction.h"
#include "common/transactions/TransactionDialog.h"
#include "platform/ui/MessageBox.h"

namespace qorvel32 {

namespace {

namespace qt = qorvel::transactions;

// This dialog has no model-number change and no refused state of its own: those flags live
// for one transaction.
class DialogView final : public qt::TransactionDialog {
public:
    // Holds a reference to the dialog, so the view must not outlive it. Each Run call and each
    // parameter call below builds its own view on the stack.
    explicit DialogView(CQorvel9xDlg& dialog) : dialog_(dialog) {}
    // These two flags start at 0 in every new view. Neither carries from one transaction to the
    // next, nor into a nested GetAedParameters or SetAedParameters view.
    int& ModelChangePending() override { return modelChangePending_; }
    int& IdentityRefused() override { return identityRefused_; }
    // Get-failed and record-cleared are the dialog's own fields, so the transaction's writes to
    // them outlast the view and stay visible to the dialog.
    int& GetFailed() override { return dialog_.m_bGetFailed; }
    int& RecordCleared() override { return dialog_.m_bRecordCleared; }
    void ParametersToControls() override { dialog_.ParametersToControls(); }
    void ControlsToParameters() override { dialog_.ControlsToParameters(); }
    // The transaction's argument is dropped: the dialog always enables its controls from the
    // document's device type.
    void EnableControls(int) override { dialog_.EnableControlsByDeviceType(); }
    void EnableControl(int id, bool enable) override { dialog_.EnableDlgItem(id, enable); }
    std::string ControlText(int id) const override { return dialog_.GetDlgItemText(id); }
    int ValidateParameters() override { return dialog_.ValidateParameters(); }
    void NoteRecordRead() override { dialog_.NoteRecordRead(); }
    bool ModelChosen() const override { return dialog_.ModelChosen(); }
    // Ends the dialog with IDOK, the same result as its OK button.
    void CloseAsExit() override { dialog_.EndDialog(platform::ui::IDOK); }

private:
    CQorvel9xDlg& dialog_;
    int modelChangePending_ = 0;
    int identityRefused_ = 0;
};

}  // namespace

// Get, set and restore each wrap the dialog in a fresh view and hand it, with this module's
// transaction host, to the shared transaction.
void RunGetTransaction(CQorvel9xDlg& dialog) {
    DialogView view(dialog);
    qt::OnGetAedConfiguration(TransactionHost(), view);
}

void RunSetTransaction(CQorvel9xDlg& dialog) {
    DialogView view(dialog);
    qt::OnSetAedConfiguration(TransactionHost(), view);
}

void RunRestoreTransaction(CQorvel9xDlg& dialog) {
    DialogView view(dialog);
    qt::OnRestoreDefaultConfiguration(TransactionHost(), view);
}

// This builds a view separate from any enclosing transaction's, so that transaction's pending
// model change or refusal is not seen here.
bool CQorvel9xDlg::GetAedParameters() {
    DialogView view(*this);
    return qt::GetAedParameters(TransactionHost(), view);
}

bool CQorvel9xDlg::SetAedParameters(int* result, int attempt) {
    DialogView view(*this);
    return qt::SetAedParameters(TransactionHost(), view, result, attempt);
}

// Verification and result display need only the host and the 128-byte reply, not the dialog, so no
// view is built.
int CQorvel9xDlg::VerifyWrittenParameters(std::span<const std::uint8_t, 128> reply) {
    return qt::VerifyWrittenParameters(TransactionHost(), reply);
}

void CQorvel9xDlg::ShowSetResult(bool completed, int result) { qt::ShowSetResult(TransactionHost(), completed, result); }

}  // namespace qorvel32
