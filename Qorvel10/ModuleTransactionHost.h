#pragma once
// What the shared get and set transactions reach of this module: the application object's
// flags, run result, compatibility rule, identification and confirmation list, the module's
// link object and its transaction rules.
#include "common/transactions/TransactionHost.h"

namespace qorvel10 {

class ModuleTransactionHost final : public qorvel::transactions::TransactionHost {
public:
    qorvel::parameters::ParameterHost& Parameters() override;
    qorvel::link::CComm& Link() override;
    const qorvel::transactions::TransactionRules& Rules() const override;
    bool IsSilent() const override;
    void SetSilent(bool on) override;
    int& RunResult() override;
    bool IsDeviceAccepted() const override;
    int IdentifyDevice() override;
    int RunParametersDlg() override;
};

// The module's one transaction host.
ModuleTransactionHost& TransactionHost();

}  // namespace qorvel10
