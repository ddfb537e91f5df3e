/*
 * Writes the defaults of one 1-based device type: the values for every type first, then that
 * type's row of cells, and answers its model text.
 */
#include "common/parameters/TypeDefaultsTable.h"

namespace qorvel::parameters {

std::optional<std::string_view> ApplyTypeDefaults(OpParms& record, const TypeDefaultsTable& table, int type,
                                                  bool thirtySecondCprPrompts) {
    if (type < 1 || static_cast<std::size_t>(type) > table.modelTexts.size()) return std::nullopt;
    const std::size_t width = table.columns.size();
    // For example, type 3 with 4 columns starts at cell 8.
    const std::size_t rowStart = static_cast<std::size_t>(type - 1) * width;
    if (rowStart + width > table.cells.size()) return std::nullopt;  // a table cut short has no row for it

    ApplyFieldValues(record, table.everyType);
    // With prompts, columns marked Without are skipped, and the reverse without prompts. Either
    // columns are always written unless their cell is kept.
    const OptionACase skipped = thirtySecondCprPrompts ? OptionACase::Without : OptionACase::With;
    for (std::size_t c = 0; c < width; ++c) {
        const DefaultsColumn& column = table.columns[c];
        const DefaultValue& cell = table.cells[rowStart + c];
        if (column.when == skipped || !cell) continue;
        ApplyFieldValue(record, {column.offset, column.width, *cell});
    }
    return table.modelTexts[static_cast<std::size_t>(type - 1)];
}

}  // namespace qorvel::parameters
