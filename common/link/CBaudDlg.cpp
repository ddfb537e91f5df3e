#include "common/link/CBaudDlg.h"

namespace qorvel::link {
namespace {

platform::ui::DialogTemplate BaudTemplate() {
    platform::ui::DialogTemplate t;
    t.id = CBaudDlg::IDD;
    t.caption = "Baud Rate Message";
    t.cx = 160;
    t.cy = 40;
    t.systemMenu = false;
    // It tells the user to wait; the keys stay with the progress meter that opens over it.
    t.takesFocus = false;
    t.controls = {{CBaudDlg::IDC_TEXT, platform::ui::ControlKind::Static,
                   "Establishing Communications Speed,\n  Please Wait...", 0, 10, 10, 140, 20}};
    return t;
}

}  // namespace

CBaudDlg::CBaudDlg() : Dialog(BaudTemplate()) {}
CBaudDlg::~CBaudDlg() { DestroyWindow(); }

bool CBaudDlg::Show() {
    if (!Create()) return false;
    UpdateWindow();  // seen before the caller blocks on the line; queued input stays queued
    return true;
}

}  // namespace qorvel::link
