#include "common/transactions/DeviceAcceptance.h"

#include "common/link/CComm.h"
#include "common/parameters/IdentityRules.h"
#include "common/parameters/ParameterHost.h"
#include "common/transactions/TransactionDialog.h"
#include "common/transactions/TransactionHost.h"
#include "common/transactions/TransactionRules.h"
#include "platform/ui/MessageBox.h"

namespace qorvel::transactions {

bool AcceptIdentifiedDevice(TransactionHost& host, TransactionDialog& dialog, bool modelChangePending) {
    const TransactionRules& rules = host.Rules();
    const bool silent = host.IsSilent();
    if (rules.unservedDevice == UnservedDevice::Refuse) {
        if (host.IsDeviceAccepted()) return true;
        // The caller learns it from the run result alone; a set's result stays as it was.
        host.RunResult() = parameters::AED_REFUSED;
        host.Link().EndComm();
        if (!silent) dialog.CloseAsExit();
        return false;
    }
    if (modelChangePending || host.IsDeviceAccepted()) return true;
    host.Link().EndComm();
    dialog.IdentityRefused() = 1;
    if (!silent) dialog.EnableControls(0);  // refused: every control goes off
    host.Parameters().ShowMessage(rules.texts.modelNotSupported, platform::ui::MB_OK, 0);
    return false;
}

}  // namespace qorvel::transactions
