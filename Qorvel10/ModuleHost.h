#pragma once
// This module's binding of the shared device-parameter code: its one parameter host, over the
// application object, the COM module, the global document and the module's tables.
#include "common/module/AppParameterHost.h"

namespace qorvel10 {

qorvel::module::AppParameterHost& ParameterHost();

}  // namespace qorvel10
