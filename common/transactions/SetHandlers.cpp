#include "common/transactions/SetHandlers.h"

#include "common/link/CComm.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/maindialog/RecordControls.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/transactions/GetTransaction.h"
#include "common/transactions/SetResult.h"
#include "common/transactions/SetTransaction.h"
#include "common/transactions/TransactionDialog.h"
#include "common/transactions/TransactionHost.h"
#include "common/transactions/TransactionRules.h"
#include "platform/ui/MessageBox.h"

namespace qorvel::transactions {

namespace {

constexpr int kAttempts = 2;

// The interactive attempts: a set that failed (not cancelled) is tried once more without the
// confirmation list, unless the user gave a Cancel while the failed attempt could take none:
// that set ran on to tell what became of it, and nothing is written after the user's Cancel.
// Returns whether it completed.
bool TwoAttempts(TransactionHost& host, TransactionDialog& dialog, int& result, bool enableWhenDone) {
    bool completed = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        completed = SetAedParameters(host, dialog, &result, attempt);
        if (completed || result == SET_CANCELLED) {
            if (enableWhenDone) dialog.EnableControls(0);
            break;
        }
        if (host.Link().CancelGivenWhileOff()) break;
        if (attempt + 1 < kAttempts) host.Link().EndComm();
    }
    return completed;
}

}  // namespace

void OnSetAedConfiguration(TransactionHost& host, TransactionDialog& dialog) {
    if (!host.IsSilent()) dialog.ControlsToParameters();
    int result = SET_WRITTEN;
    const bool completed = TwoAttempts(host, dialog, result, true);
    ShowSetResult(host, completed, result);
}

void OnRestoreDefaultConfiguration(TransactionHost& host, TransactionDialog& dialog) {
    parameters::ParameterDocument& doc = host.Parameters().Document();
    const parameters::OpParms shown = doc.m_opParms;
    // Where the module says so, a type without defaults is written as the record stands.
    if (!doc.SetDefaultParameters(0) && !host.Rules().restoreWithoutDefaults) {
        doc.m_opParms = shown;
        return;
    }
    int result = SET_WRITTEN;
    const bool completed = TwoAttempts(host, dialog, result, false);
    ShowSetResult(host, completed, result);
    if (result != SET_CANCELLED) {
        dialog.ParametersToControls();
        dialog.EnableControls(0);
        dialog.NoteRecordRead();
    } else {
        // The controls go on showing the record from before the defaults, and a Set writes what
        // they show: the record goes back to it.
        doc.m_opParms = shown;
    }
}

void OnChangeModelNumber(TransactionHost& host, TransactionDialog& dialog) {
    parameters::ParameterHost& parameters = host.Parameters();
    if (!parameters.IsFactoryMode()) return;
    dialog.ModelChangePending() = 1;
    const std::string model = dialog.ControlText(maindialog::IDC_MODEL_NUMBER).substr(0, 8);

    link::CComm& link = host.Link();
    host.SetSilent(true);
    // A get that failed left the record cleared or at defaults: writing that would overwrite
    // the device's configuration with it.
    if (!GetAedParameters(host, dialog)) {
        dialog.ModelChangePending() = 0;
        host.SetSilent(false);
        // A get the user cancelled ends the change with nothing more to say; one that lost the
        // device, with the message of the loss alone, which the silent get kept from the user.
        link.TellLossNobodyRead();
        if (!link.UserCancelled() && !link.PortLossReported())
            parameters.ShowMessage(host.Rules().texts.modelChangeGetFailed, platform::ui::MB_OK, 0);
        host.RunResult() = 0;
        return;
    }

    dialog.ModelChangePending() = 1;
    maindialog::WriteRightAligned(parameters.Document().m_opParms.MutableModelField(), model);
    int result = SET_WRITTEN;
    const bool completed = SetAedParameters(host, dialog, &result, 0);
    dialog.ModelChangePending() = 0;
    host.SetSilent(false);
    // A set that lost the device ends without a closing message: the loss's own is the one.
    link.TellLossNobodyRead();
    ShowSetResult(host, completed, result);
    host.RunResult() = 0;
}

}  // namespace qorvel::transactions
