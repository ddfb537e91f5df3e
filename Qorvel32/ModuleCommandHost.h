#pragma once
// What the shared command dialogs (identifier pages, battery settings, test console) reach of
// this module: one host built from the module's application object, link, document and tables.
#include "common/module/AppCommandHost.h"

namespace qorvel32 {

// The module's one host object of the command dialogs.
qorvel::module::AppCommandHost& CommandHost();

// The pages' settings in this module.
const qorvel::identifiers::IdentifierSettings& ModuleIdentifierSettings();

}  // namespace qorvel32
