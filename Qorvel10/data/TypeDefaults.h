#pragma once
// The parameter values a device type starts from when its defaults are restored.
#include "common/parameters/OpParms.h"

#include <optional>
#include <string_view>

namespace qorvel10 {

struct TypeDefaults {
    std::uint16_t maxShocks;
    std::uint16_t daylightSaving;
    std::uint16_t cprPrompt;
    std::uint16_t cprTime;              // without 30-second CPR prompts (option A)
    std::uint16_t cprTimeWithOptionA;
    std::uint16_t vfVtRate;
    std::uint16_t svtRate;
    std::uint16_t checkBreathing;       // without option A
    std::uint16_t checkBreathingWithOptionA;
    std::uint16_t manualButton;
    std::optional<std::uint16_t> startupPrompt;  // empty: left as it is
    std::uint16_t cprPromptSet;
    std::uint16_t remainInManualMode;
    std::string_view modelText;         // written only when the type was named explicitly
};

// The defaults of types 1 to 15, or null for any other type.
const TypeDefaults* DefaultsForType(int type);

// Writes the defaults into the record. Fields the defaults do not name (serial field,
// configuration words, parameter version, self-test time, carried bytes, CPR configuration
// bits) keep their values; the model field is not touched here.
void ApplyTypeDefaults(qorvel::parameters::OpParms& record, const TypeDefaults& defaults, bool thirtySecondCprPrompts);

}  // namespace qorvel10
