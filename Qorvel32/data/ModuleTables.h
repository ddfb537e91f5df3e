#pragma once
// This module's data for the shared device-parameter code: its settings keys, temporary-file
// names and start values, identity rules, device types and defaults, comparison table and
// parameter text file.
#include "common/parameters/ParameterTables.h"

#include <cstddef>

namespace qorvel32 {

extern const qorvel::parameters::CompareRow kCompareRows[];
extern const std::size_t kCompareRowCount;
// The written record is verified only for the later device types.
bool CompareApplies(qorvel::parameters::CompareContext& context);
extern const qorvel::parameters::TextFileLine kTextFileLines[];
extern const std::size_t kTextFileLineCount;

// Everything above, as the shared code takes it.
const qorvel::parameters::ParameterTables& ModuleParameterTables();

}  // namespace qorvel32
