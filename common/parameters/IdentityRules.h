#pragma once
// The points in which the two device modules read a device's identity differently and decide
// whether they serve it. A module's CAedInfo records follow the rules the module gives them.
#include <cstdint>

namespace qorvel::parameters {

// Whether a module serves a device.
inline constexpr std::uint16_t AED_REFUSED = 0x7F00;
inline constexpr std::uint16_t AED_ACCEPTED_LEGACY = 0x7F01;  // produced by the earlier-generation module
inline constexpr std::uint16_t AED_ACCEPTED = 0x7F02;

struct IdentityRules {
    // The letter in front of "321" that marks the code-321 firmware may also be lower case.
    bool code321AnyCase = false;
    // The code-321 firmware answers capability questions from fixed masks, whatever its
    // capability block holds.
    bool code321FixedMasks = true;

    // Compatibility: a device is served when its option A (30-second CPR prompts) is as given,
    // its capability-table version is one the module serves and, where the module asks, its
    // model is one the module knows; the answer for a served device is `served`.
    std::uint16_t served = AED_REFUSED;
    bool optionA = true;
    // Null: every version.
    bool (*servesTableVersion)(std::uint8_t version) = nullptr;
    // Null: every model.
    bool (*knowsModel)(std::int32_t model) = nullptr;
};

}  // namespace qorvel::parameters
