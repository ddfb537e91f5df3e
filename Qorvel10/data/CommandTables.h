#pragma once
// This module's data for the shared command dialogs: the battery modes and types, the MBat tests
// and fixture commands of the test console, and the settings of the identifier pages.
#include "common/factory/BatterySettingTable.h"
#include "common/factory/TestConsoleTable.h"
#include "common/identifiers/IdentifierHost.h"

namespace qorvel10 {

const qorvel::factory::BatterySettingTable& ModuleBatteryTable();
const qorvel::factory::TestConsoleTable& ModuleConsoleTable();
const qorvel::identifiers::IdentifierSettings& ModuleIdentifierSettings();

}  // namespace qorvel10
