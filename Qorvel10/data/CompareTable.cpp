// The comparison table of this module: which fields a set verifies, in which order, and what a
// difference reports.
#include "Qorvel10/data/ModuleTables.h"

namespace qorvel10 {

using qorvel::parameters::CompareRow;
using qorvel::parameters::OpParms;
using Width = qorvel::parameters::CompareWidth;

// Walked in order; the first difference wins.
const CompareRow kCompareRows[] = {
    {200, false, false, 0, OpParms::kSecondShockEnergy, Width::Word, 0, 5234, 1},
    {200, false, false, 0, OpParms::kEnergyProtocol, Width::Word, 0, 5226, 20},
    {301, false, false, 0, OpParms::kCheckBreathingPrompt, Width::Word, 0, 5134, 23},
    {308, false, false, 0, OpParms::kSameEnergyAfterConversion, Width::Word, 0, 5116, 3},
    {50, false, false, 0, OpParms::kCprPrompt, Width::Word, 0, 5121, 10},
    {309, false, false, 0, OpParms::kAsystolePrompt, Width::Word, 0, 5124, 11},
    {303, false, false, 0, OpParms::kEcgMonitoringDuringCpr, Width::Word, 0, 5130, 19},
    {306, false, false, 0, OpParms::kDaylightSaving, Width::Word, 0, 5117, 4},
    {307, false, false, 0, OpParms::kElectrodeTest, Width::Word, 0, 5118, 5},
    {314, false, false, 0, OpParms::kCprTime, Width::Word, 0, 5125, 12},
    {312, false, false, 0, OpParms::kMaxShocks, Width::Word, 0, 5113, 2},
    {311, false, false, 0, OpParms::kSvtRate, Width::Word, 0, 5131, 22},
    {310, false, false, 0, OpParms::kVfVtRate, Width::Word, 0, 5112, 21},
    {0, true, false, 0, OpParms::kModelField, Width::Number, 0, 5120, 7},
    {0, true, false, 0, OpParms::kSerialField, Width::Number, 0, 5119, 8},
    {313, false, false, 0, OpParms::kLcdContrast, Width::Long, 0, 5137, 15},
    {305, false, false, 0, OpParms::kWhiteScreen, Width::Long, 0, 5135, 16},
    {304, false, false, 0, OpParms::kManualButton, Width::Word, 0, 5138, 18},
    {300, false, false, 0, OpParms::kRemainInManualMode, Width::Word, 0, 5139, 27},
    {302, false, false, 0, OpParms::kPromptSoundLevel, Width::Word, 0, 5154, 28},
    {317, false, true, 0, OpParms::kCprConfigBits, Width::Bit, OpParms::kCompressionsOnlyCpr, 6745, 29},
    {317, false, true, 0, OpParms::kCprConfigBits, Width::Bit, OpParms::kCprFirst, 6746, 30},
    {317, false, true, 318, OpParms::kCprConfigBits, Width::Bit, OpParms::kUkCpr, 6747, 31},
};
// Each row's eighth value is the id of the parameter's name in ParameterStrings.cpp, for example
// 5234 for Second Shock, and each of the 23 ids has an entry there. The first value is the same
// number that kPlainCapabilityControls pairs with that parameter's control, such as 310 for the
// VF/VT rate. It is 0 for the model and serial rows, which are the only rows whose second value is
// true. The three CPR rows share kCprConfigBits and differ by the bit in the seventh value. The
// count exists because ModuleTables.h declares the array without a bound, so other files cannot
// size it.
const std::size_t kCompareRowCount = std::size(kCompareRows);

}  // namespace qorvel10
