#pragma once
// This module's data for the shared device-parameter code: its settings keys, temporary-file
// names and start values, identity rules, device types and defaults, comparison table,
// parameter text file and Selectable Options rows.
#include "common/parameters/ParameterTables.h"

#include <cstddef>
#include <vector>

namespace qorvel32 {

extern const qorvel::parameters::CompareRow kCompareRows[];
extern const std::size_t kCompareRowCount;
// The written record is verified only for the later device types.
bool CompareApplies(qorvel::parameters::CompareContext& context);
extern const qorvel::parameters::TextFileLine kTextFileLines[];
extern const std::size_t kTextFileLineCount;

// The rows by device type, factory mode and the 30-second CPR option (the source's capability
// question is not asked).
std::vector<qorvel::parameters::SelectableOption> BuildSelectableOptions(
    const qorvel::parameters::SelectableOptionsSource& source);

// Everything above, as the shared code takes it.
const qorvel::parameters::ParameterTables& ModuleParameterTables();

}  // namespace qorvel32
