#pragma once
// The parameter values each device type starts from when its defaults are restored. Fields the
// table does not name (serial field, configuration words, parameter version, self-test time,
// carried bytes) keep their values; the CPR configuration bits are the document's to set.
#include "common/parameters/TypeDefaultsTable.h"

namespace qorvel10 {

extern const qorvel::parameters::TypeDefaultsTable kTypeDefaults;

}  // namespace qorvel10
