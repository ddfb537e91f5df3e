#include "Qorvel10/CommandDialogs.h"

#include "Qorvel10/ModuleCommandHost.h"

namespace qorvel10 {

CBatterySettingDlg::CBatterySettingDlg(platform::ui::Dialog* parent)
    : qorvel::factory::CBatterySettingDlg(CommandHost(), parent) {}

CMBatDlg::CMBatDlg(platform::ui::Dialog* parent) : qorvel::factory::CMBatDlg(CommandHost(), parent) {}

QVPropertySheet::QVPropertySheet(unsigned captionId, platform::ui::Dialog* parent, unsigned selectPage)
    : qorvel::identifiers::QVPropertySheet(CommandHost(), captionId, parent, selectPage) {}

QVPropertySheet::QVPropertySheet(std::string caption, platform::ui::Dialog* parent, unsigned selectPage)
    : qorvel::identifiers::QVPropertySheet(CommandHost(), std::move(caption), parent, selectPage) {}

int RunBatterySettingDlg(platform::ui::Dialog* parent) {
    CBatterySettingDlg dialog(parent);
    return dialog.DoModal();
}

int RunMBatDlg(platform::ui::Dialog* parent) {
    CMBatDlg dialog(parent);
    return dialog.DoModal();
}

int RunIdentifierSheet() {
    QVPropertySheet sheet(qorvel::identifiers::TXT_USER_DEFINED_IDENTIFIERS, nullptr, 0);
    return sheet.DoModal();
}

}  // namespace qorvel10
