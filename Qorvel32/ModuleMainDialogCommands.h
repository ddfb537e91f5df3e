#pragma once
// The module's own MainDialogCommands: what the main dialog's buttons start in this module.
#include "Qorvel32/MainDialogCommands.h"

namespace qorvel32 {

// The module's one set of commands, installed for every main dialog when the module starts.
MainDialogCommands& ModuleMainDialogCommands();

}  // namespace qorvel32
