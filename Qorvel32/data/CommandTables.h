#pragma once
// This module's data for the shared factory dialogs: the battery modes and types, and the MBat
// tests and fixture commands of the test console, with their texts.
#include "common/factory/BatterySettingTable.h"
#include "common/factory/TestConsoleTable.h"

namespace qorvel32 {

const qorvel::factory::BatterySettingTable& ModuleBatteryTable();
const qorvel::factory::TestConsoleTable& ModuleConsoleTable();

}  // namespace qorvel32
