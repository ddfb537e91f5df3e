#pragma once
// The commands that only a factory host (Start3 with isfactory 1) may run, one list for both
// modules: Shock, the port writes that drive the high-voltage hardware, clearing the device's
// errors, the battery modes and lot number (a reset battery life could make a worn battery look
// fresh) and the calibration write. Reads and self-tests stay open.
#include "common/automation/AutomationTable.h"

namespace qorvel::automation {

// Whether the command may run only in factory mode; a row that runs nothing sends nothing and
// stays open.
bool FactoryOnly(const AutomationCommand& command);

}  // namespace qorvel::automation
