/*
 * Gives each device type the parameter values it is restored to, in three parts. The first part
 * holds fields set alike for every type. The second is a list of columns naming field and width,
 * and the option-A case for CPR time and check breathing. The third is a grid with one row of
 * those columns per type. Model texts, one per type, sit beside these, and static asserts tie the
 * sizes of the grid and the model list to the type count.
 */
#include "Qorvel10/data/TypeDefaults.h"

#include "Qorvel10/data/DeviceType.h"

#include <iterator>

namespace qorvel10 {

namespace {

namespace qp = qorvel::parameters;
using qp::FieldWidth;
using qp::OpParms;
using qp::OptionACase;
using qp::kKept;

// Short names keep the grid readable; they are the record's own yes and no values.
constexpr std::uint32_t Y = OpParms::kYes;
constexpr std::uint32_t N = OpParms::kNo;

// Applied to every type: LCD contrast and white screen are written as long fields, the rest as
// words.
constinit const qp::FieldValue kEveryType[] = {
    {OpParms::kSecondShockEnergy, FieldWidth::Word, 300},
    {OpParms::kSameEnergyAfterConversion, FieldWidth::Word, Y},
    {OpParms::kElectrodeTest, FieldWidth::Word, Y},
    {OpParms::kVoiceRecording, FieldWidth::Word, 0},
    {OpParms::kAsystolePrompt, FieldWidth::Word, N},
    {OpParms::kEnergyProtocol, FieldWidth::Word, 0},
    {OpParms::kEcgMonitoringDuringCpr, FieldWidth::Word, N},
    {OpParms::kLcdContrast, FieldWidth::Long, 40},
    {OpParms::kWhiteScreen, FieldWidth::Long, 0},
    {OpParms::kPromptSoundLevel, FieldWidth::Word, 6},
};

// The second CPR time and check-breathing columns hold the values with 30-second CPR prompts.
constinit const qp::DefaultsColumn kColumns[] = {
    {OpParms::kMaxShocks, FieldWidth::Word},
    {OpParms::kDaylightSaving, FieldWidth::Word},
    {OpParms::kCprPrompt, FieldWidth::Word},
    {OpParms::kCprTime, FieldWidth::Word, OptionACase::Without},
    {OpParms::kCprTime, FieldWidth::Word, OptionACase::With},
    {OpParms::kVfVtRate, FieldWidth::Word},
    {OpParms::kSvtRate, FieldWidth::Word},
    {OpParms::kCheckBreathingPrompt, FieldWidth::Word, OptionACase::Without},
    {OpParms::kCheckBreathingPrompt, FieldWidth::Word, OptionACase::With},
    {OpParms::kManualButton, FieldWidth::Word},  // the companion byte becomes 0
    {OpParms::kStartupPrompt, FieldWidth::Word},
    {OpParms::kCprPromptSet, FieldWidth::Word},
    {OpParms::kRemainInManualMode, FieldWidth::Word},
};

// clang-format off
constinit const qp::DefaultValue kCells[] = {
    //max DST cpr time time30 vf  svt  cb cb30 manual startup set remain    type
    255,  Y,  0,  60, 120,  180,   0,  N,  N,  N,    kKept,  0,  1,   // 1
    255,  N,  1,  60, 120,  180,   0,  N,  N,  N,    kKept,  0,  1,   // 2
    255,  N,  1,  60, 120,  180,   0,  N,  N,  N,    kKept,  0,  1,   // 3
    255,  Y,  0,  60, 120,  180,   0,  N,  N,  N,    kKept,  0,  1,   // 4
    255,  N,  3,  60, 135,  180, 330,  N,  N,  N,    1,      1,  1,   // 5
     99,  Y,  0,  60, 120,  160, 200,  N,  N,  N,    kKept,  0,  1,   // 6
     99,  Y,  0,  60, 120,  160, 330,  Y,  N,  N,    kKept,  0,  1,   // 7
     99,  Y,  1,  60, 120,  180, 330,  N,  N,  N,    kKept,  0,  1,   // 8
     99,  Y,  0,  60, 120,  160, 330,  Y,  N,  Y,    kKept,  0,  2,   // 9
     99,  Y,  4,  60, 135,  160, 330,  N,  N,  N,    1,      1,  1,   // 10
     99,  Y,  4,  60, 135,  160, 330,  N,  N,  N,    1,      1,  1,   // 11
     99,  Y,  4,  60, 135,  160, 330,  N,  N,  N,    1,      1,  1,   // 12
    255,  N,  3,  60, 135,  180, 330,  N,  N,  N,    1,      1,  1,   // 13
    255,  N,  3,  60, 135,  180, 330,  N,  N,  N,    1,      1,  1,   // 14
     99,  Y,  4,  60, 135,  160, 330,  N,  N,  N,    1,      1,  1,   // 15
};
// clang-format on

// Written only when the type was named explicitly.
constinit const std::string_view kModelTexts[] = {
    "6200", "6200", "34100", "6400", "88200", "34200", "34300", "34350",   // 1 to 8
    "34400", "6690", "6695", "6685", "88231", "88231", "87300",            // 9 to 15
};

// The grid is read as 13 values per row in column order, so adding a column means adding a value
// to every row or this assert fails. With the 15 rows shown, kLastDeviceType must be 15. kKept in
// the startup column keeps that field; only row 9 sets manual to yes and remain to 2.
static_assert(std::size(kCells) == std::size(kColumns) * kLastDeviceType);
static_assert(std::size(kModelTexts) == kLastDeviceType);

}  // namespace

// Bundles the four parts into the one table the defaults code reads.
constinit const qp::TypeDefaultsTable kTypeDefaults{kEveryType, kColumns, kCells, kModelTexts};

}  // namespace qorvel10
