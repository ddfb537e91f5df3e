/*
 * Binds the shared battery-setting, MBat and identifier dialogs to this module's command host, and
 * runs each one modally from a local object, returning what DoModal returns.
 */
#include "Qorvel32/CommandDialogs.h"

#include "Qorvel32/ModuleCommandHost.h"

namespace qorvel32 {

// The base class gets CommandHost() ahead of the parent, so each dialog works through this
// module's host.
CBatterySettingDlg::CBatterySettingDlg(platform::ui::Dialog* parent)
    : qorvel::factory::CBatterySettingDlg(CommandHost(), parent) {}

CMBatDlg::CMBatDlg(platform::ui::Dialog* parent) : qorvel::factory::CMBatDlg(CommandHost(), parent) {}

QVPropertySheet::QVPropertySheet(std::string caption, platform::ui::Dialog* parent, unsigned selectPage)
    : qorvel::identifiers::QVPropertySheet(CommandHost(), std::move(caption), parent, selectPage) {}

int RunIdentifierSheet(const std::string& caption) {
    QVPropertySheet sheet(caption, nullptr, 0);
    return sheet.DoModal();
}

int RunBatterySettingDlg(platform::ui::Dialog* parent) {
    CBatterySettingDlg dialog(parent);
    return dialog.DoModal();
}

int RunMBatDlg(platform::ui::Dialog* parent) {
    CMBatDlg dialog(parent);
    return dialog.DoModal();
}

}  // namespace qorvel32
