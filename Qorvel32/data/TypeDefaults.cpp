#include "Qorvel32/data/TypeDefaults.h"

#include "Qorvel32/data/DeviceType.h"
#include "Qorvel32/data/OpParmsDoc.h"

#include <array>

namespace qorvel32 {

using qorvel::parameters::OpParms;

namespace {
constexpr std::uint16_t Y = OpParms::kYes;
constexpr std::uint16_t N = OpParms::kNo;
constexpr std::optional<std::uint16_t> kKept = std::nullopt;
constexpr std::optional<std::uint16_t> kZero = std::uint16_t{0};

// Indexed by type - 1.
// clang-format off
const std::array<TypeDefaults, kLastDeviceType> kDefaults{{
    //max  DST cpr time1 time2 man  vf   svt  cb  cbA remain version model
    {255,  Y,  0,  60, 120,  N, 180,   0,  N,  N,  1,  kZero,  "6200"},   // 1
    {255,  N,  1,  60, 120,  N, 180,   0,  N,  N,  1,  kKept,  "6200"},   // 2
    {255,  N,  1,  60, 120,  N, 180,   0,  N,  N,  1,  kKept,  "34100"},  // 3
    {255,  Y,  0,  60, 120,  N, 180,   0,  N,  N,  1,  kZero,  "6400"},   // 4
    {255,  N,  1,  60, 120,  N, 180,   0,  N,  N,  1,  kKept,  "88200"},  // 5
    { 99,  Y,  0,  60, 120,  N, 160, 200,  N,  N,  1,  kZero,  "34200"},  // 6
    { 99,  Y,  0, 120, 120,  N, 160, 200,  N,  N,  1,  kZero,  "34200"},  // 7
    { 99,  Y,  0,  60, 120,  N, 160, 330,  Y,  N,  1,  kKept,  "34300"},  // 8
    { 99,  Y,  1,  60, 120,  N, 180, 330,  N,  N,  1,  kKept,  "34350"},  // 9
    { 99,  Y,  0,  60, 120,  Y, 160, 330,  Y,  N,  2,  kKept,  "34400"},  // 10
    { 99,  Y,  0,  60, 120,  N, 160, 330,  N,  N,  1,  kKept,  "6690"},   // 11
    { 99,  Y,  0,  60, 120,  N, 160, 330,  N,  N,  1,  kKept,  "6690"},   // 12
}};
// clang-format on
}  // namespace

const TypeDefaults* DefaultsForType(int type) {
    if (type < 1 || type > kLastDeviceType) return nullptr;
    return &kDefaults[static_cast<std::size_t>(type - 1)];
}

void ApplyTypeDefaults(OpParms& r, const TypeDefaults& d, bool thirtySecondCprPrompts) {
    using F = OpParmsDoc;
    r.SetU16(F::kSecondShockEnergy, 300);
    r.SetU16(F::kMaxShocks, d.maxShocks);
    r.SetU16(F::kSameEnergyAfterConversion, Y);
    r.SetU16(F::kDaylightSaving, d.daylightSaving);
    r.SetU16(F::kElectrodeTest, Y);
    r.SetU16(F::kVoiceRecording, 0);
    r.SetU16(F::kContinueCprPrompt, d.continueCprPrompt);
    r.SetU16(F::kAsystolePrompt, N);
    r.SetU16(F::kCprTime, thirtySecondCprPrompts ? d.cprTimeWithOptionA : d.cprTime);
    r.SetU32(F::kLcdContrast, 40);
    r.SetU32(F::kWhiteScreen, 0);
    r.SetU16(F::kManualButton, d.manualButton);
    r.SetU16(F::kEcgMonitoringDuringCpr, N);
    r.SetU16(F::kEnergyProtocol, 0);
    r.SetU16(F::kVfVtRate, d.vfVtRate);
    r.SetU16(F::kSvtRate, d.svtRate);
    r.SetU16(F::kCheckBreathingPrompt, thirtySecondCprPrompts ? d.checkBreathingWithOptionA : d.checkBreathing);
    r.SetU16(F::kSelfTestTime, 3);
    r.SetU16(F::kCprPromptSet, 0);
    r.SetU16(F::kInitialPrompt, 0);
    r.SetU16(F::kRemainInManualMode, d.remainInManualMode);
    r.SetU16(F::kPromptSoundLevel, 6);
    if (d.parameterVersion) r.SetU16(F::kParameterVersion, *d.parameterVersion);
}

}  // namespace qorvel32
