#pragma once
// "Selectable Options": the parameters about to be written into the AED, shown for the user to
// confirm (OK) or abandon (Cancel) before an interactive set. It only displays.
#include "platform/ui/Dialog.h"

namespace qorvel::parameters {

class ParameterHost;

class CParametersDlg : public platform::ui::Dialog {
public:
    enum { IDD = 508, IDC_PARAMETER_LIST = 2002 };

    explicit CParametersDlg(ParameterHost& host);

protected:
    bool OnInitDialog() override;

private:
    ParameterHost& host_;
};

// Shows the module's document's record for confirmation; 1 (OK) lets a set go on.
int RunParametersDlg(ParameterHost& host);

platform::ui::DialogTemplate ParametersDlgTemplate();

}  // namespace qorvel::parameters
