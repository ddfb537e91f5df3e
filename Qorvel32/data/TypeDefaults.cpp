/*
 * Supplies each device type's restore values as one TypeDefaultsTable. It holds the fields set
 * alike for every type, a column list naming the field each cell fills, one row of cells per type
 * from 1 to 12, and the model texts. CPR time and check breathing each take two columns, split by
 * OptionACase for the cases without and with 30-second prompts. A kKept cell leaves its field as
 * it is. The static_asserts tie the grid and the model list to kLastDeviceType.
 */
#include "Qorvel32/data/TypeDefaults.h"

#include "Qorvel32/data/DeviceType.h"
#include "Qorvel32/data/OpParmsDoc.h"

#include <iterator>

namespace qorvel32 {

namespace {

namespace qp = qorvel::parameters;
using qp::FieldWidth;
using qp::OptionACase;
using qp::kKept;
using F = OpParmsDoc;

// Yes/no cells use the record's own kYes and kNo values rather than 1 and 0.
constexpr std::uint32_t Y = qp::OpParms::kYes;
constexpr std::uint32_t N = qp::OpParms::kNo;

// Long fields such as LCD contrast and white screen are written as 32 bits, the rest as 16-bit
// words.
constinit const qp::FieldValue kEveryType[] = {
    {F::kSecondShockEnergy, FieldWidth::Word, 300},
    {F::kSameEnergyAfterConversion, FieldWidth::Word, Y},
    {F::kElectrodeTest, FieldWidth::Word, Y},
    {F::kVoiceRecording, FieldWidth::Word, 0},
    {F::kAsystolePrompt, FieldWidth::Word, N},
    {F::kLcdContrast, FieldWidth::Long, 40},
    {F::kWhiteScreen, FieldWidth::Long, 0},
    {F::kEcgMonitoringDuringCpr, FieldWidth::Word, N},
    {F::kEnergyProtocol, FieldWidth::Word, 0},
    {F::kSelfTestTime, FieldWidth::Word, 3},
    {F::kCprPromptSet, FieldWidth::Word, 0},
    {F::kInitialPrompt, FieldWidth::Word, 0},
    {F::kPromptSoundLevel, FieldWidth::Word, 6},
};

// The second CPR time and check-breathing columns hold the values with 30-second CPR prompts.
constinit const qp::DefaultsColumn kColumns[] = {
    {F::kMaxShocks, FieldWidth::Word},
    {F::kDaylightSaving, FieldWidth::Word},
    {F::kContinueCprPrompt, FieldWidth::Word},
    {F::kCprTime, FieldWidth::Word, OptionACase::Without},
    {F::kCprTime, FieldWidth::Word, OptionACase::With},
    {F::kManualButton, FieldWidth::Word},
    {F::kVfVtRate, FieldWidth::Word},
    {F::kSvtRate, FieldWidth::Word},
    {F::kCheckBreathingPrompt, FieldWidth::Word, OptionACase::Without},
    {F::kCheckBreathingPrompt, FieldWidth::Word, OptionACase::With},
    {F::kRemainInManualMode, FieldWidth::Word},
    {F::kParameterVersion, FieldWidth::Word},
};

// clang-format off
constinit const qp::DefaultValue kCells[] = {
    //max DST cpr time time30 manual vf  svt  cb cb30 remain version    type
    255,  Y,  0,  60, 120,   N,    180,   0,  N,  N,  1,     0,       // 1
    255,  N,  1,  60, 120,   N,    180,   0,  N,  N,  1,     kKept,   // 2
    255,  N,  1,  60, 120,   N,    180,   0,  N,  N,  1,     kKept,   // 3
    255,  Y,  0,  60, 120,   N,    180,   0,  N,  N,  1,     0,       // 4
    255,  N,  1,  60, 120,   N,    180,   0,  N,  N,  1,     kKept,   // 5
     99,  Y,  0,  60, 120,   N,    160, 200,  N,  N,  1,     0,       // 6
     99,  Y,  0, 120, 120,   N,    160, 200,  N,  N,  1,     0,       // 7
     99,  Y,  0,  60, 120,   N,    160, 330,  Y,  N,  1,     kKept,   // 8
     99,  Y,  1,  60, 120,   N,    180, 330,  N,  N,  1,     kKept,   // 9
     99,  Y,  0,  60, 120,   Y,    160, 330,  Y,  N,  2,     kKept,   // 10
     99,  Y,  0,  60, 120,   N,    160, 330,  N,  N,  1,     kKept,   // 11
     99,  Y,  0,  60, 120,   N,    160, 330,  N,  N,  1,     kKept,   // 12
};
// clang-format on

// Written only when the type was named explicitly.
constinit const std::string_view kModelTexts[] = {
    "6200", "6200", "34100", "6400", "88200", "34200",   // 1 to 6
    "34200", "34300", "34350", "34400", "6690", "6690",  // 7 to 12
};

// Each type needs exactly one cell per column, so a cell dropped or added fails here instead of
// shifting every later type's values.
static_assert(std::size(kCells) == std::size(kColumns) * kLastDeviceType);
static_assert(std::size(kModelTexts) == kLastDeviceType);

}  // namespace

// It is declared extern in the header. constinit gives it constant initialization, so it can be
// used before dynamic initialization elsewhere.
constinit const qp::TypeDefaultsTable kTypeDefaults{kEveryType, kColumns, kCells, kModelTexts};

}  // namespace qorvel32
