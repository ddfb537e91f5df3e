// The lines of this module's parameter text file.
#include "Qorvel10/data/ModuleTables.h"

namespace qorvel10 {

using qorvel::parameters::OpParms;
using qorvel::parameters::TextFileLine;
using Kind = qorvel::parameters::TextLineKind;

// The file's lines in order; a value is placed by its line's position, not by its key.
const TextFileLine kTextFileLines[] = {
    {Kind::U16, OpParms::kAsystolePrompt, "#Asystole Prompt"},
    {Kind::U16, OpParms::kSameEnergyAfterConversion, "#Check for Conversion"},
    {Kind::CodeVersion, 0, "#Code Version"},
    {Kind::U16, OpParms::kCprPrompt, "#Continue CPR"},
    {Kind::U16, OpParms::kEcgMonitoringDuringCpr, "#Continuous CPR Monitoring"},
    {Kind::U16, OpParms::kDaylightSaving, "#Daylight Savings"},
    {Kind::Zero16, 0, "#dummy byte 1"},
    {Kind::Zero32, 0, "#opparms.sizebytes"},
    {Kind::Zero32, 0, "#opparmsVersion"},
    {Kind::U32, OpParms::kLcdContrast, "#opparmsPwmpercent"},
    {Kind::U32, OpParms::kWhiteScreen, "#White Screen"},
    {Kind::Empty, 0, "#opparmsPad"},
    {Kind::U16, OpParms::kElectrodeTest, "#electrode test"},
    {Kind::U16, OpParms::kEnergyProtocol, "#energy protocol"},
    {Kind::U16, OpParms::kCprTime, "#european CPR"},
    {Kind::U16, OpParms::kMaxShocks, "#max shocks"},
    {Kind::Model, 0, "#model number"},
    {Kind::U16, OpParms::kSecondShockEnergy, "#second shock"},
    {Kind::Serial, 0, "#serial number"},
    {Kind::U16, OpParms::kSvtRate, "#svtRate"},
    {Kind::U16, OpParms::kVfVtRate, "#vfvtRate"},
    {Kind::U16, OpParms::kVoiceRecording, "#voiceRecord"},
    {Kind::U16, OpParms::kCheckBreathingPrompt, "#checkBreathPrompt"},
    {Kind::U16, OpParms::kManualButton, "#Manual Button"},
    {Kind::U16, OpParms::kRemainInManualMode, "#Manual Button Captive"},
    {Kind::U16, OpParms::kSelfTestTime, "#Selftest Time"},
    {Kind::U16, OpParms::kCprPromptSet, "#CPR Prompt Set"},
    {Kind::U16, OpParms::kStartupPrompt, "#Initial prompt on lid opening"},
    {Kind::U16, OpParms::kParameterVersion, "#Parameter version"},
    {Kind::U16, OpParms::kPromptSoundLevel, "#Prompt Sound Level. 6=Normal, 3=Low"},
    {Kind::CprBits, OpParms::kCprConfigBits,
     "#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR"},
};
// The file has 31 lines, so the count is 31. Several labels differ from the field they carry:
// "#european CPR" holds kCprTime, "#Check for Conversion" holds kSameEnergyAfterConversion,
// "#Continue CPR" holds kCprPrompt, and "#Manual Button Captive" holds kRemainInManualMode. The
// Zero16, Zero32, Empty, CodeVersion, Model and Serial lines have key 0. Voice recording,
// self-test time, CPR prompt set, startup prompt and parameter version appear in the file but have
// no row in kCompareRows.
const std::size_t kTextFileLineCount = std::size(kTextFileLines);

}  // namespace qorvel10
