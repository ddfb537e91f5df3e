#pragma once
// What the shared main-dialog pieces reach of this module: the application object and the
// module's link.
#include "common/maindialog/MainDialogHost.h"

namespace qorvel10 {

class ModuleMainDialogHost final : public qorvel::maindialog::MainDialogHost {
public:
    qorvel::parameters::ParameterHost& Parameters() override;
    bool IsSilent() const override;
    void ReadSettings() override;
    int& OptionsChoice() override;
    void RunComPortDlg() override;
    void ForgetBaudRate() override;
    bool IsLinkEstablished() const override;
    void EndLink() override;
    std::string BuildDate() const override;
    std::string BuildTime() const override;
};

ModuleMainDialogHost& MainDialogHost();

}  // namespace qorvel10
