#pragma once
// The parameter values a device type of this module starts from when its defaults are restored.
#include "common/parameters/OpParms.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qorvel32 {

struct TypeDefaults {
    std::uint16_t maxShocks;
    std::uint16_t daylightSaving;
    std::uint16_t continueCprPrompt;
    std::uint16_t cprTime;                    // without 30-second CPR prompts (option A)
    std::uint16_t cprTimeWithOptionA;
    std::uint16_t manualButton;
    std::uint16_t vfVtRate;
    std::uint16_t svtRate;
    std::uint16_t checkBreathing;             // without option A
    std::uint16_t checkBreathingWithOptionA;
    std::uint16_t remainInManualMode;
    std::optional<std::uint16_t> parameterVersion;  // empty: left as it is
    std::string_view modelText;               // written only when the type was named explicitly
};

// The defaults of types 1 to 12, or null for any other type.
const TypeDefaults* DefaultsForType(int type);

// Writes the defaults into the document's record (OpParmsDoc). The model and serial numbers,
// the reserved field, the record size and version, the pad, the dummy byte and both
// configuration words keep their values.
void ApplyTypeDefaults(qorvel::parameters::OpParms& record, const TypeDefaults& defaults,
                       bool thirtySecondCprPrompts);

}  // namespace qorvel32
