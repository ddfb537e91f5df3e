#pragma once
// The module's main dialog as the automation runner drives it: never shown, so no control is
// ever touched; get and set run silently on it.
#include "common/automation/AutomationHost.h"

#include <memory>

namespace qorvel32 {

// A hidden main dialog for one command; null when it cannot be made.
std::unique_ptr<qorvel::automation::HiddenMainDialog> MakeHiddenMainDialog();

}  // namespace qorvel32
