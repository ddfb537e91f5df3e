#pragma once
// The data in which the two device modules' parameter code differs. Each module supplies one
// ParameterTables through its ParameterHost; the shared code reads them and never asks which
// module it serves.
#include "common/parameters/CompareRow.h"
#include "common/parameters/DeviceTypeTable.h"
#include "common/parameters/FieldValue.h"
#include "common/parameters/IdentityRules.h"
#include "common/parameters/OpParms.h"
#include "common/parameters/SelectableOptions.h"
#include "common/parameters/SettingRow.h"
#include "common/parameters/TextFileLine.h"
#include "common/parameters/TypeDefaultsTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qorvel::parameters {

struct ParameterTables {
    SettingsTable settings;

    // Temporary files in the current directory: <stem><n>.tmp, n the count of calls in progress.
    std::string_view parameterFileStem;
    std::string_view errorFileStem;
    // A file of the module's own named beside them (the same name in every call); empty: none.
    std::string_view passwordFileName{};
    // The record's start values, set with the temporary-file paths before every call.
    std::span<const FieldValue> recordStartValues;
    // Whether the application's identity record is reset to the default masks there too.
    bool defaultMasksAtStart = false;

    // How the document's identity record reads an identification and decides compatibility;
    // null: the standard rules.
    const IdentityRules* identity = nullptr;

    // Device type of a model number (0: not supported); the code version and factory mode may
    // split a model range.
    DeviceTypeTable deviceTypes{};
    // The defaults of each device type and the model text that goes with it.
    TypeDefaultsTable typeDefaults{};
    // The record carries the CPR configuration bits (OpParms offset 106): restoring the defaults
    // of a device that has them sets them as such a device comes.
    bool cprConfigBits = false;

    // Walked in order by the comparison of a written record with the device's answer.
    std::span<const CompareRow> compareRows;
    // Whether the records are compared at all; null: always. When not, they count as equal.
    bool (*compareApplies)(CompareContext& context) = nullptr;
    // The name of the first difference stays as the last comparison that found one left it,
    // instead of being emptied when a comparison starts.
    bool compareKeepsName = false;
    // The parameter text file's lines in order.
    std::span<const TextFileLine> textFileLines;
    // The rows of the "Selectable Options" list.
    std::vector<SelectableOption> (*selectableOptions)(const SelectableOptionsSource& source) = nullptr;
    // Its column captions as fixed texts; empty: the string table's 9571 and 9572.
    std::array<std::string_view, 2> selectableOptionsColumns{};
};

}  // namespace qorvel::parameters
