#pragma once
// What the shared command dialogs (identifier pages, battery settings, test console) reach of
// this module: one host built from the module's application object, link, document and tables.
#include "common/module/AppCommandHost.h"

namespace qorvel10 {

// The module's one host object of the command dialogs.
qorvel::module::AppCommandHost& CommandHost();

}  // namespace qorvel10
