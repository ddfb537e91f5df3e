#pragma once
// This module's automation command line: its numbered commands, result files, runner messages
// and the version text of the error log's dated entry.
#include "common/automation/AutomationTable.h"

namespace qorvel10 {

const qorvel::automation::AutomationTable& ModuleAutomationTable();

}  // namespace qorvel10
