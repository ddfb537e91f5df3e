#pragma once
// The parameter values each device type of this module starts from when its defaults are
// restored, in the document's record (OpParmsDoc). The model and serial numbers, the reserved
// field, the record size and version, the pad, the dummy byte and both configuration words keep
// their values.
#include "common/parameters/TypeDefaultsTable.h"

namespace qorvel32 {

extern const qorvel::parameters::TypeDefaultsTable kTypeDefaults;

}  // namespace qorvel32
