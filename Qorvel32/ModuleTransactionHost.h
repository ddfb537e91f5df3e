#pragma once
// What the shared get and set transactions reach of this module: the application object's
// flags, run result, compatibility rule, identification and location choices, the confirmation
// list, the PC card's parameter sector, the module's link object and its transaction rules.
#include "common/transactions/TransactionHost.h"

namespace qorvel32 {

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
    int ChooseGetLocation() override;
    int ChooseSetLocation() override;
    qorvel::transactions::Location CurrentLocation() const override;
    bool ReadCardSector(std::span<std::uint8_t> sector) override;
    bool WriteCardSector(std::span<const std::uint8_t> sector) override;
};

// The module's one transaction host.
ModuleTransactionHost& TransactionHost();

}  // namespace qorvel32
