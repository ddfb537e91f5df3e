#pragma once
// A module's defaults per device type as data: values every type gets, and a table with one row
// per type and one column per field whose value differs between types.
#include "common/parameters/FieldValue.h"
#include "common/parameters/OpParms.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qorvel::parameters {

// Which records a column is written to, by option A (30-second CPR prompts) of the document's
// identity record: a field whose default depends on it has one column for each case.
enum class OptionACase {
    Either,
    Without,
    With,
};

struct DefaultsColumn {
    std::size_t offset;
    FieldWidth width;
    OptionACase when = OptionACase::Either;
};

// A cell of the table; kKept leaves the field as it is for that type.
using DefaultValue = std::optional<std::uint32_t>;
inline constexpr DefaultValue kKept = std::nullopt;

struct TypeDefaultsTable {
    // Written first, whatever the type.
    std::span<const FieldValue> everyType;
    std::span<const DefaultsColumn> columns;
    // Row by row, type 1 first, one cell per column.
    std::span<const DefaultValue> cells;
    // The model number text that goes with each type, type 1 first; the types that have
    // defaults are 1 to its size.
    std::span<const std::string_view> modelTexts;
};

// Writes the defaults of the type into the record and answers the type's model text; nothing,
// and nothing written, when the table has no defaults for the type. Fields the table does not
// name keep their values.
std::optional<std::string_view> ApplyTypeDefaults(OpParms& record, const TypeDefaultsTable& table, int type,
                                                  bool thirtySecondCprPrompts);

}  // namespace qorvel::parameters
