#include "Qorvel32/data/CommandTables.h"

#include "common/factory/BatteryWords.h"

namespace qorvel32 {
namespace {

namespace word = qorvel::factory::battery_word;
using qorvel::factory::BatteryMode;
using qorvel::factory::BatteryType;

// In the order of the mode list: the index is the mode number. This generation has no third
// battery type, so it has no mode that resets one; the words are those the device knows.
constexpr BatteryMode kModes[] = {
    {"Reset 3 Year", word::kReset3Year},
    {"Reset 1 Year", word::kReset1Year},
    {"Burn In", word::kBurnIn},
    {"Manufacturing Burn In", word::kManufacturingBurnIn},
    {"MBAT", word::kMbat},
    {"Fixture Test ( Formerly Auto Test )", word::kFixtureTest},
    {"Normal", word::kNormal, true},
    {"30 Min Monthly SelfTest", word::kMonthlySelfTest30Min},
    {"30 Sec SelfTest", word::kSelfTest30Sec},
    {"Factory Test ( Closed box test )", word::kFactoryTest},
    {"MFG 30 Sec SelfTest", word::kMfgSelfTest30Sec},
};

// Each type is told to the battery by the reset of its life before a lot number.
constexpr BatteryType kTypes[] = {
    {"Standard (1 yr)", 1},
    {"Extended Life (3 yrs)", 0},
};

}  // namespace

const qorvel::factory::BatterySettingTable& ModuleBatteryTable() {
    static const qorvel::factory::BatterySettingTable table{
        .modes = kModes,
        .startMode = 6,
        .types = kTypes,
        .startType = 1,
        // Any characters, any length: the number check alone decides.
        .lotNumberLimit = 0,
        .lotNumberDigitsOnly = false,
        .reservedLotNumber = "The lot number is reserved for engineer use only. \nPlease enter another number.",
        .zeroLotNumber = "0 is not accepted as a lot number",
        .nonspecifiedRequest = "Nonspecified request",
        .flashWriteError = "Flash write error.",
        .badDataError = "Bad data in command error",
    };
    return table;
}

}  // namespace qorvel32
