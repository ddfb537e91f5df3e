/*
 * Lets the user pick one of the drives a CardSearch found. The list is filled from the first
 * foundCount entries of foundDrives. OK, or a double click, copies the chosen path into the
 * search's cardPath and ends the dialog with IDOK. A selection outside the found range shows a
 * message and keeps the dialog open.
 */
#include "Qorvel32/CDriveDlg.h"

#include "Qorvel32/CQorvel32App.h"
#include "platform/ui/MessageBox.h"

namespace qorvel32 {

namespace {
constexpr unsigned kMsgSelectDrive = 7529;
}

using platform::ui::ControlKind;

platform::ui::DialogTemplate DriveDialogTemplate() {
    platform::ui::DialogTemplate t;
    t.id = CDriveDlg::IDD;
    t.caption = "PCMCIA drives";
    t.cx = 212;
    t.cy = 106;
    t.controls = {
        {platform::ui::IDC_STATIC, ControlKind::Static, "Please Pick a Drive:", 0, 7, 7, 140, 9},
        {CDriveDlg::IDC_DRIVE_LIST, ControlKind::ListBox, "", 0, 7, 18, 142, 81},
        {1, ControlKind::DefPushButton, "&OK", 0, 155, 18, 50, 14},
        {2, ControlKind::PushButton, "&Cancel", 0, 155, 36, 50, 14},
    };
    return t;
}

CDriveDlg::CDriveDlg(CardSearch& search, platform::ui::Dialog* parent)
    : Dialog(DriveDialogTemplate(), parent), search_(search) {
    Bind(IDC_DRIVE_LIST, platform::ui::Notify::DblClk, [this] { OnOK(); });
}

bool CDriveDlg::OnInitDialog() {
    // Entries are added in search order, so a list index is also an index into foundDrives, which
    // OnOK relies on.
    for (int i = 0; i < search_.foundCount; ++i)
        AddString(IDC_DRIVE_LIST, search_.foundDrives[static_cast<std::size_t>(i)].string());
    SetCurSel(IDC_DRIVE_LIST, 0);
    return true;
}

void CDriveDlg::OnOK() {
    selected_ = GetCurSel(IDC_DRIVE_LIST);
    // A negative index, or one at or beyond foundCount, is refused, and cardPath is left
    // unchanged.
    if (selected_ < 0 || selected_ >= search_.foundCount) {
        theApp.ShowMessage(kMsgSelectDrive, platform::ui::MB_ICONINFORMATION, 0);
        return;
    }
    search_.cardPath = search_.foundDrives[static_cast<std::size_t>(selected_)];
    EndDialog(platform::ui::IDOK);
}

}  // namespace qorvel32
