#pragma once
// The module's main dialog. For now it offers only its Exit button; its controls and
// transactions come with the main dialog's own work.
#include "platform/ui/Dialog.h"

namespace qorvel32 {

class CQorvel9xDlg : public platform::ui::Dialog {
public:
    explicit CQorvel9xDlg(platform::ui::Dialog* parent);
};

// The main dialog's template (id 201).
platform::ui::DialogTemplate MainDialogTemplate();

}  // namespace qorvel32
