#include "Qorvel32/CQorvel9xDlg.h"

namespace qorvel32 {

using platform::ui::ControlKind;

platform::ui::DialogTemplate MainDialogTemplate() {
    platform::ui::DialogTemplate t;
    t.id = 201;
    t.caption = "Operating Parameters Update Software";
    t.cx = 410;
    t.cy = 313;
    t.controls = {
        {1, ControlKind::DefPushButton, "&Exit", 0, 348, 287, 50, 14},
    };
    return t;
}

CQorvel9xDlg::CQorvel9xDlg(platform::ui::Dialog* parent) : Dialog(MainDialogTemplate(), parent) {}

}  // namespace qorvel32
