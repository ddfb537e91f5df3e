/*
 * Builds the About box's layout in code and fills its three blank static lines when the dialog
 * opens. They receive the module's build date and time from the host, and the version and device
 * lines of the AboutBox given to the constructor. The device line is hidden only when the box asks
 * for that and the parameter model reports factory mode.
 */
#include "common/maindialog/CAboutDlg.h"

#include "common/maindialog/MainDialogHost.h"
#include "common/parameters/ParameterHost.h"

namespace qorvel::maindialog {
namespace {

using platform::ui::ControlKind;

// Positions are in dialog units inside the 172 by 151 box; the three empty statics are the ones
// OnInitDialog fills by their IDs, and the push button carries ID 1.
platform::ui::DialogTemplate AboutTemplate() {
    platform::ui::DialogTemplate t;
    t.id = CAboutDlg::kTemplateId;
    t.caption = "About Qorvel";
    t.cx = 172;
    t.cy = 151;
    t.systemMenu = false;
    t.controls = {
        {platform::ui::IDC_STATIC, ControlKind::Static, "Qorvel", platform::ui::SS_CENTER, 10, 10, 152, 10},
        {platform::ui::IDC_STATIC, ControlKind::Static, "Operating parameters of automated external defibrillators",
         platform::ui::SS_CENTER, 10, 24, 152, 20},
        {CAboutDlg::IDC_VERSION, ControlKind::Static, "", platform::ui::SS_CENTER, 10, 50, 152, 10},
        {CAboutDlg::IDC_BUILD_STAMP, ControlKind::Static, "", platform::ui::SS_CENTER, 10, 64, 152, 10},
        {CAboutDlg::IDC_DEVICE_LINE, ControlKind::Static, "", platform::ui::SS_CENTER, 10, 82, 152, 20},
        {platform::ui::IDC_STATIC, ControlKind::Static, "Use only as the device's service instructions allow.",
         platform::ui::SS_CENTER, 10, 106, 152, 18},
        {1, ControlKind::DefPushButton, "&OK", 0, 61, 130, 50, 14},
    };
    return t;
}

}  // namespace

CAboutDlg::CAboutDlg(MainDialogHost& host, AboutBox box, platform::ui::Dialog* parent)
    : Dialog(AboutTemplate(), parent), host_(host), box_(std::move(box)) {}

bool CAboutDlg::OnInitDialog() {
    SetDlgItemText(IDC_BUILD_STAMP, host_.BuildDate() + " " + host_.BuildTime());
    SetDlgItemText(IDC_VERSION, box_.versionLine);
    SetDlgItemText(IDC_DEVICE_LINE, box_.deviceLine);
    // The text is set before the line is hidden, so hiding only removes it from view; a box
    // without the flag shows the line in every mode.
    if (box_.hideDeviceLineInFactory && host_.Parameters().IsFactoryMode()) ShowDlgItem(IDC_DEVICE_LINE, false);
    return true;
}

}  // namespace qorvel::maindialog
