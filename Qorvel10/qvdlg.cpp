#include "Qorvel10/qvdlg.h"

namespace qorvel10 {

using platform::ui::ControlKind;

platform::ui::DialogTemplate MainDialogTemplate() {
    platform::ui::DialogTemplate t;
    t.id = 201;
    t.caption = "Operating Parameters Update Software (AHA)";
    t.cx = 412;
    t.cy = 316;
    t.controls = {
        {1, ControlKind::DefPushButton, "&Exit", 0, 350, 290, 50, 14},
    };
    return t;
}

CQorvelDlg::CQorvelDlg(platform::ui::Dialog* parent) : Dialog(MainDialogTemplate(), parent) {}

}  // namespace qorvel10
