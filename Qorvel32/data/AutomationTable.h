#pragma once
// This module's automation command line: its numbered commands, result files, runner messages
// (texts of its own) and the empty version field of the dated entry.
#include "common/automation/AutomationTable.h"

namespace qorvel32 {

const qorvel::automation::AutomationTable& ModuleAutomationTable();

}  // namespace qorvel32
