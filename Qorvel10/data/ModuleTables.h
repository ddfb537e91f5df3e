#pragma once
// This module's data for the shared device-parameter code: its settings keys, temporary-file
// names and start values, device types and defaults, comparison table, parameter text file and
// Selectable Options rows.
#include "common/parameters/ParameterTables.h"

#include <cstddef>
#include <vector>

namespace qorvel10 {

extern const qorvel::parameters::CompareRow kCompareRows[];
extern const std::size_t kCompareRowCount;
extern const qorvel::parameters::TextFileLine kTextFileLines[];
extern const std::size_t kTextFileLineCount;

std::vector<qorvel::parameters::SelectableOption> BuildSelectableOptions(
    const qorvel::parameters::SelectableOptionsSource& source);

// Everything above, as the shared code takes it.
const qorvel::parameters::ParameterTables& ModuleParameterTables();

}  // namespace qorvel10
