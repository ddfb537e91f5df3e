/*
 * Binds the shared battery settings dialog, MBat console and identifier sheet to this module's
 * command host and runs each one modally. CommandSubDialogs routes the main dialog's three buttons
 * to these runners. ModuleSubDialogs hands out a single static instance.
 */
#include "Qorvel10/CommandDialogs.h"

#include "Qorvel10/ModuleCommandHost.h"

namespace qorvel10 {

CBatterySettingDlg::CBatterySettingDlg(platform::ui::Dialog* parent)
    : qorvel::factory::CBatterySettingDlg(CommandHost(), parent) {}

CMBatDlg::CMBatDlg(platform::ui::Dialog* parent) : qorvel::factory::CMBatDlg(CommandHost(), parent) {}

QVPropertySheet::QVPropertySheet(std::string caption, platform::ui::Dialog* parent, unsigned selectPage)
    : qorvel::identifiers::QVPropertySheet(CommandHost(), std::move(caption), parent, selectPage) {}

int RunBatterySettingDlg(platform::ui::Dialog* parent) {
    CBatterySettingDlg dialog(parent);
    // The run's result is returned here, though CommandSubDialogs discards it.
    return dialog.DoModal();
}

int RunMBatDlg(platform::ui::Dialog* parent) {
    CMBatDlg dialog(parent);
    return dialog.DoModal();
}

int RunIdentifierSheet(const std::string& caption) {
    QVPropertySheet sheet(caption, nullptr, 0);
    return sheet.DoModal();
}

namespace {

class CommandSubDialogs final : public qorvel::maindialog::SubDialogs {
public:
    // The sheet has no parent: it stands on its own over the main dialog.
    void RunUserDefinedIdentifiers(const std::string& caption, platform::ui::Dialog*) override {
        RunIdentifierSheet(caption);
    }
    void RunBatterySettings(platform::ui::Dialog* parent) override { RunBatterySettingDlg(parent); }
    void RunMbat(platform::ui::Dialog* parent) override { RunMBatDlg(parent); }
};

}  // namespace

qorvel::maindialog::SubDialogs& ModuleSubDialogs() {
    // One instance for the program's lifetime, so the pointer that InstallSubDialogs receives
    // stays valid.
    static CommandSubDialogs dialogs;
    return dialogs;
}

}  // namespace qorvel10
