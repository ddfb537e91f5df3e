// The lines of this module's parameter text file: the first 30 of the current module's, every
// one of them read back into this module's record (OpParmsDoc), by position.
#include "Qorvel32/data/ModuleTables.h"

#include "Qorvel32/data/OpParmsDoc.h"

namespace qorvel32 {

using qorvel::parameters::TextFileLine;
using Kind = qorvel::parameters::TextLineKind;
using F = OpParmsDoc;

// constinit: the tables are read from the library's load on.
constinit const TextFileLine kTextFileLines[] = {
    {Kind::U16, F::kAsystolePrompt, "#Asystole Prompt"},
    {Kind::U16, F::kSameEnergyAfterConversion, "#Check for Conversion"},
    {Kind::CodeVersion, 0, "#Code Version"},
    {Kind::U16, F::kContinueCprPrompt, "#Continue CPR"},
    {Kind::U16, F::kEcgMonitoringDuringCpr, "#Continuous CPR Monitoring"},
    {Kind::U16, F::kDaylightSaving, "#Daylight Savings"},
    {Kind::U8, F::kDummyByte, "#dummy byte 1"},
    {Kind::U16, F::kRecordSize, "#opparms.sizebytes"},
    {Kind::U16, F::kRecordVersion, "#opparmsVersion"},
    {Kind::U32, F::kLcdContrast, "#opparmsPwmpercent"},
    {Kind::U32, F::kWhiteScreen, "#White Screen"},
    {Kind::Text8, F::kPad, "#opparmsPad"},
    {Kind::U16, F::kElectrodeTest, "#electrode test"},
    {Kind::U16, F::kEnergyProtocol, "#energy protocol"},
    {Kind::U16, F::kCprTime, "#european CPR"},
    {Kind::U16, F::kMaxShocks, "#max shocks"},
    {Kind::Text8, F::kModelNumber, "#model number"},
    {Kind::U16, F::kSecondShockEnergy, "#second shock"},
    {Kind::Text8, F::kSerialNumber, "#serial number"},
    {Kind::U16, F::kSvtRate, "#svtRate"},
    {Kind::U16, F::kVfVtRate, "#vfvtRate"},
    {Kind::U16, F::kVoiceRecording, "#voiceRecord"},
    {Kind::U16, F::kCheckBreathingPrompt, "#checkBreathPrompt"},
    {Kind::U16, F::kManualButton, "#Manual Button"},
    {Kind::U16, F::kRemainInManualMode, "#Manual Button Captive"},
    {Kind::U16, F::kSelfTestTime, "#Selftest Time"},
    {Kind::U16, F::kCprPromptSet, "#CPR Prompt Set"},
    {Kind::U16, F::kInitialPrompt, "#Initial prompt on lid opening"},
    {Kind::U16, F::kParameterVersion, "#Parameter version"},
    {Kind::U16, F::kPromptSoundLevel, "#Prompt Sound Level. 6=Normal, 3=Low"},
};
// std::size counts 30 lines, the 30 named in the file's top comment, and ModuleParameterTables
// pairs this count with kTextFileLines in a span because the header's extern array carries no
// length. Of the record's fields, only the reserved bytes at 28 and the two configuration words at
// 71 and 73 have no line, so a text file never carries them. The Code Version line has its own
// kind with offset 0, while offset 0 is read by the second shock line.
const std::size_t kTextFileLineCount = std::size(kTextFileLines);

}  // namespace qorvel32
