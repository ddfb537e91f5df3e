#pragma once
// What the shared main-dialog pieces reach of this module: the application object and the
// module's link.
#include "common/module/AppMainDialogHost.h"

namespace qorvel10 {

// The module's one main-dialog host.
qorvel::module::AppMainDialogHost& MainDialogHost();

}  // namespace qorvel10
