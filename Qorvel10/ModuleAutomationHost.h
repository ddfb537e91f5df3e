#pragma once
// The module's automation host: the shared one built from this module's application object,
// document, command dialogs' host, command table and hidden main dialog.
#include "common/automation/AppAutomationHost.h"

namespace qorvel10 {

// The module's one automation host.
qorvel::automation::AppAutomationHost& AutomationHost();

}  // namespace qorvel10
