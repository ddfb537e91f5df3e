#pragma once
// The module's main dialog.
#include "platform/ui/Dialog.h"

namespace qorvel10 {

class CQorvelDlg : public platform::ui::Dialog {
public:
    explicit CQorvelDlg(platform::ui::Dialog* parent);
};

// The main dialog's template (id 201).
platform::ui::DialogTemplate MainDialogTemplate();

}  // namespace qorvel10
