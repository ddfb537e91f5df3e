/*
 * Makes the hidden main dialog by instantiating the shared automation helper with CQorvel9xDlg.
 */
#include "Qorvel32/HiddenMainDialog.h"

#include "Qorvel32/CQorvel9xDlg.h"
#include "common/automation/HiddenDialogOf.h"

namespace qorvel32 {

std::unique_ptr<qorvel::automation::HiddenMainDialog> MakeHiddenMainDialog() {
    return qorvel::automation::MakeHiddenDialog<CQorvel9xDlg>();
}

}  // namespace qorvel32
