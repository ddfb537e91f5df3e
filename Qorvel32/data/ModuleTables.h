#pragma once
// This module's data for the shared device-parameter code: its settings keys, temporary-file
// names and start values, identity rules, device types and defaults, and comparison table.
#include "common/parameters/ParameterTables.h"

#include <cstddef>

namespace qorvel32 {

extern const qorvel::parameters::CompareRow kCompareRows[];
extern const std::size_t kCompareRowCount;
// The written record is verified only for the later device types.
bool CompareApplies(qorvel::parameters::CompareContext& context);

// Everything above, as the shared code takes it.
const qorvel::parameters::ParameterTables& ModuleParameterTables();

}  // namespace qorvel32
