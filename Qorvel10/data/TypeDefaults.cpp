#include "Qorvel10/data/TypeDefaults.h"

#include "Qorvel10/data/DeviceType.h"

#include <array>

namespace qorvel10 {

using qorvel::parameters::OpParms;

namespace {
constexpr std::uint16_t Y = OpParms::kYes;
constexpr std::uint16_t N = OpParms::kNo;

// Indexed by type - 1.
// clang-format off
const std::array<TypeDefaults, kLastDeviceType> kDefaults{{
    //max  DST cpr time1 time2 vf   svt  cb  cbA manual startup       set remain model
    {255,  Y,  0,  60, 120,  180,   0,  N,  N,  N,  std::nullopt,    0,  1, "6200"},   // 1
    {255,  N,  1,  60, 120,  180,   0,  N,  N,  N,  std::nullopt,    0,  1, "6200"},   // 2
    {255,  N,  1,  60, 120,  180,   0,  N,  N,  N,  std::nullopt,    0,  1, "34100"},  // 3
    {255,  Y,  0,  60, 120,  180,   0,  N,  N,  N,  std::nullopt,    0,  1, "6400"},   // 4
    {255,  N,  3,  60, 135,  180, 330,  N,  N,  N,  std::uint16_t{1}, 1, 1, "88200"},  // 5
    { 99,  Y,  0,  60, 120,  160, 200,  N,  N,  N,  std::nullopt,    0,  1, "34200"},  // 6
    { 99,  Y,  0,  60, 120,  160, 330,  Y,  N,  N,  std::nullopt,    0,  1, "34300"},  // 7
    { 99,  Y,  1,  60, 120,  180, 330,  N,  N,  N,  std::nullopt,    0,  1, "34350"},  // 8
    { 99,  Y,  0,  60, 120,  160, 330,  Y,  N,  Y,  std::nullopt,    0,  2, "34400"},  // 9
    { 99,  Y,  4,  60, 135,  160, 330,  N,  N,  N,  std::uint16_t{1}, 1, 1, "6690"},   // 10
    { 99,  Y,  4,  60, 135,  160, 330,  N,  N,  N,  std::uint16_t{1}, 1, 1, "6695"},   // 11
    { 99,  Y,  4,  60, 135,  160, 330,  N,  N,  N,  std::uint16_t{1}, 1, 1, "6685"},   // 12
    {255,  N,  3,  60, 135,  180, 330,  N,  N,  N,  std::uint16_t{1}, 1, 1, "88231"},  // 13
    {255,  N,  3,  60, 135,  180, 330,  N,  N,  N,  std::uint16_t{1}, 1, 1, "88231"},  // 14
    { 99,  Y,  4,  60, 135,  160, 330,  N,  N,  N,  std::uint16_t{1}, 1, 1, "87300"},  // 15
}};
// clang-format on
}  // namespace

const TypeDefaults* DefaultsForType(int type) {
    if (type < 1 || type > kLastDeviceType) return nullptr;
    return &kDefaults[static_cast<std::size_t>(type - 1)];
}

void ApplyTypeDefaults(OpParms& r, const TypeDefaults& d, bool thirtySecondCprPrompts) {
    r.SetSecondShockEnergy(300);
    r.SetMaxShocks(d.maxShocks);
    r.SetSameEnergyAfterConversion(OpParms::kYes);
    r.SetDaylightSaving(d.daylightSaving);
    r.SetElectrodeTest(OpParms::kYes);
    r.SetVoiceRecording(0);
    r.SetCprPrompt(d.cprPrompt);
    r.SetAsystolePrompt(OpParms::kNo);
    r.SetCprTime(thirtySecondCprPrompts ? d.cprTimeWithOptionA : d.cprTime);
    r.SetEnergyProtocol(0);
    r.SetVfVtRate(d.vfVtRate);
    r.SetSvtRate(d.svtRate);
    r.SetEcgMonitoringDuringCpr(OpParms::kNo);
    r.SetCheckBreathingPrompt(thirtySecondCprPrompts ? d.checkBreathingWithOptionA : d.checkBreathing);
    r.SetLcdContrast(40);
    r.SetWhiteScreen(0);
    r.SetManualButtonWord(d.manualButton);  // the companion byte becomes 0
    if (d.startupPrompt) r.SetStartupPrompt(*d.startupPrompt);
    r.SetCprPromptSet(d.cprPromptSet);
    r.SetRemainInManualMode(d.remainInManualMode);
    r.SetPromptSoundLevel(6);
}

}  // namespace qorvel10
