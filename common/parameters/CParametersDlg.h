#pragma once
// "Selectable Options": the parameters about to be written into the AED, shown for the user to
// confirm (OK) or abandon (Cancel) before an interactive set. It only displays.
#include "platform/ui/Dialog.h"

namespace qorvel10 {

class CParametersDlg : public platform::ui::Dialog {
public:
    enum { IDD = 508, IDC_PARAMETER_LIST = 2002 };

    CParametersDlg();

protected:
    bool OnInitDialog() override;
};

platform::ui::DialogTemplate ParametersDlgTemplate();

}  // namespace qorvel10
