#pragma once
// This module's battery settings dialog, test console and identifier sheet (the shared ones on
// this module's host and tables), and the calls that run them for the main dialog.
#include "common/factory/CBatterySettingDlg.h"
#include "common/factory/CMBatDlg.h"
#include "common/identifiers/QVPropertySheet.h"
#include "common/maindialog/SubDialogs.h"

#include <string>

namespace qorvel10 {

class CBatterySettingDlg : public qorvel::factory::CBatterySettingDlg {
public:
    explicit CBatterySettingDlg(platform::ui::Dialog* parent = nullptr);
};

class CMBatDlg : public qorvel::factory::CMBatDlg {
public:
    explicit CMBatDlg(platform::ui::Dialog* parent = nullptr);
};

class QVPropertySheet : public qorvel::identifiers::QVPropertySheet {
public:
    QVPropertySheet(std::string caption, platform::ui::Dialog* parent = nullptr, unsigned selectPage = 0);
};

// "Set &Battery": the battery settings dialog, modally over the parent.
int RunBatterySettingDlg(platform::ui::Dialog* parent);
// "Run &MBAT": the MBat and test-fixture console, modally over the parent.
int RunMBatDlg(platform::ui::Dialog* parent);
// "&User Defined Identifiers": the identifier sheet with the caption, modally, without a parent,
// its first page shown.
int RunIdentifierSheet(const std::string& caption);

// The three as the main dialog's buttons open them.
qorvel::maindialog::SubDialogs& ModuleSubDialogs();

}  // namespace qorvel10
