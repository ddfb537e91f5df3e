/*
 * Checks the document's parameter record, field by field, for the document's AED type, and puts a
 * default in each field it finds out of range. Check wraps the record: Replace and the helpers
 * built on it show a message and mark the result, while Quietly changes a field without a message.
 * ValidateParameters runs the checks in a fixed order, and some later checks overwrite a field an
 * earlier one left. It returns 1 when any message was shown and 0 otherwise.
 */
#include "Qorvel32/ParameterCheck.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/data/DeviceType.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/parameters/ParameterHost.h"
#include "platform/ui/MessageBox.h"

#include <cstdint>

namespace qorvel32 {
namespace {

using F = OpParmsDoc;
using qorvel::parameters::OpParms;
// This is the max-shocks value that the first two branches of CheckMaxShocks accept, and the one
// they put in place of a bad value.
constexpr std::uint16_t kNoLimit = 255;

// Edits the document's record in place through the reference r_, so each change is in the document
// at once. result_ only goes from 0 to 1, when the first message is shown.
class Check {
public:
    explicit Check(CFileClass& document) : document_(document), r_(document.m_opParms) {}

    std::uint16_t Word(F::Offset field) const { return r_.U16(field); }
    std::uint32_t Long(F::Offset field) const { return r_.U32(field); }
    void Quietly(F::Offset field, std::uint16_t value) { r_.SetU16(field, value); }

    // Shows the message and replaces the value.
    void Replace(unsigned message, F::Offset field, std::uint16_t value) {
        Say(message);
        r_.SetU16(field, value);
    }
    void ReplaceLong(unsigned message, F::Offset field, std::uint32_t value) {
        Say(message);
        r_.SetU32(field, value);
    }
    void InRange(F::Offset field, int low, int high, unsigned message, std::uint16_t replacement) {
        if (Word(field) < low || Word(field) > high) Replace(message, field, replacement);
    }
    void YesOrNo(F::Offset field, unsigned message, std::uint16_t replacement) {
        if (Word(field) != OpParms::kYes && Word(field) != OpParms::kNo) Replace(message, field, replacement);
    }
    // The box is shown with MB_OK and help id 0, and its return value is ignored.
    void Say(unsigned message) {
        document_.Host().ShowMessage(message, platform::ui::MB_OK, 0);
        result_ = 1;
    }
    int Result() const { return result_; }

private:
    CFileClass& document_;
    qorvel::parameters::OpParms& r_;
    int result_ = 0;
};

// Types 3 and 5 take 3 to 99 or 255, else they show 8109 and get 255. Other types up to 4 take 6
// to 255. All later types take 3 to 99, so a type 7 record with 120 shocks shows 8007 and becomes
// 99.
void CheckMaxShocks(Check& c, int type) {
    const std::uint16_t shocks = c.Word(F::kMaxShocks);
    if (type == 3 || type == 5) {
        if ((shocks < 3 || shocks > 99) && shocks != kNoLimit) c.Replace(8109, F::kMaxShocks, kNoLimit);
    } else if (type <= 4) {
        c.InRange(F::kMaxShocks, 6, 255, 8043, kNoLimit);
    } else {
        c.InRange(F::kMaxShocks, 3, 99, 8007, 99);
    }
}

void CheckManualButton(Check& c, int type, bool noButton, std::uint16_t parameterVersion) {
    if (type != kTypeWithDisplayOptions) {
        c.Quietly(F::kManualButton, OpParms::kNo);
        c.Quietly(F::kRemainInManualMode, 1);
        return;
    }
    // Early H6 firmware keeps no manual button: its byte goes back as the device gave it, and
    // there is no manual mode to check.
    if (noButton) return;
    c.YesOrNo(F::kManualButton, 8094, OpParms::kNo);
    if (c.Word(F::kManualButton) == OpParms::kYes && parameterVersion >= kFirstVersionWithManualMode)
        c.InRange(F::kRemainInManualMode, 1, 2, 8100, 1);
}

// Prompt set 0 takes the prompts 0 to 2 of its list. Prompt set 1 exists on types 11 and 12
// only, where its list offers "No Sound", "Metronome" and "Press" (0 to 2): those values are
// kept and only another one is replaced. Any other set is no set this module knows.
void CheckCprPrompt(Check& c, int type) {
    const std::uint16_t set = c.Word(F::kCprPromptSet);
    if (set == 0 || (set == 1 && (type == 11 || type == 12))) {
        c.InRange(F::kContinueCprPrompt, 0, 2, 8010, 0);
        return;
    }
    // A set this module does not know always shows 8010 and puts prompt 0 in place, even when the
    // old prompt lay in 0 to 2.
    c.Quietly(F::kCprPromptSet, 0);
    c.Replace(8010, F::kContinueCprPrompt, 0);
}

// Types 1, 2 and 4 leave both rates as they are. Every type outside 1 to 5 checks VF/VT against
// 120 to 240: type 9 falls back to 180 with 8101, the others to 160 with 8013. For example, a type
// 8 record that is not early D4 with SVT 340 shows 8039 and becomes 330.
void CheckRates(Check& c, int type, bool earlyD4) {
    if (type < 1 || type > 5) {
        if (type == 9) c.InRange(F::kVfVtRate, 120, 240, 8101, 180);
        else c.InRange(F::kVfVtRate, 120, 240, 8013, 160);
        if (earlyD4) c.InRange(F::kSvtRate, 160, 240, 8096, 200);
        else c.InRange(F::kSvtRate, 160, 330, 8039, 330);
    } else if (type == 3 || type == 5) {
        c.InRange(F::kVfVtRate, 120, 240, 8013, 160);
        c.Quietly(F::kSvtRate, 0);
    }
}

}  // namespace

int ValidateParameters(CFileClass& document) {
    // Only a document for which HasNoIdentity is true is checked; any other is left as it is and
    // gets 0.
    if (!document.HasNoIdentity()) return 0;
    const int type = document.GetAedType(-1);
    const bool optionA = document.HasThirtySecondCprPrompts();
    Check c(document);

    CheckMaxShocks(c, type);
    if (c.Word(F::kCprTime) < 60 || c.Word(F::kCprTime) > 180) {
        // A CPR time outside 60 to 180 becomes 60, except on type 4 without optionA, where it
        // stays as it is.
        if (optionA || type != 4) c.Replace(8087, F::kCprTime, 60);
    }
    if (type == kTypeWithDisplayOptions) {
        if (c.Long(F::kLcdContrast) < 1 || c.Long(F::kLcdContrast) > 100) c.ReplaceLong(8092, F::kLcdContrast, 40);
        if (c.Long(F::kWhiteScreen) != 0 && c.Long(F::kWhiteScreen) != F::kWhiteScreenOn)
            c.ReplaceLong(8091, F::kWhiteScreen, 0);
    }
    CheckManualButton(c, type, document.KeepsNoManualButton(type), document.ParameterVersion());
    if (optionA) c.Quietly(F::kCheckBreathingPrompt, OpParms::kNo);
    else c.YesOrNo(F::kCheckBreathingPrompt, 8095, OpParms::kNo);
    if (c.Word(F::kSecondShockEnergy) != 200 && c.Word(F::kSecondShockEnergy) != 300)
        c.Replace(8006, F::kSecondShockEnergy, 300);
    c.YesOrNo(F::kSameEnergyAfterConversion, 8004, OpParms::kYes);
    c.YesOrNo(F::kDaylightSaving, 8005, OpParms::kYes);
    c.YesOrNo(F::kElectrodeTest, 8003, OpParms::kYes);
    // The message says the recording is being enabled, and so it is.
    c.YesOrNo(F::kVoiceRecording, 8002, OpParms::kYes);
    // From type 8 on, the asystole prompt is set to No first, so the check below never shows 8009
    // for those types.
    if (type >= 8) c.Quietly(F::kAsystolePrompt, OpParms::kNo);
    c.YesOrNo(F::kAsystolePrompt, 8009, OpParms::kNo);
    CheckCprPrompt(c, type);
    // This runs after the second-shock check: an unknown protocol shows 8040 and goes to 0, then
    // 300 is put in the second shock energy with no message, whatever the earlier check left.
    if (c.Word(F::kEnergyProtocol) > 2) {
        c.Replace(8040, F::kEnergyProtocol, 0);
        c.Quietly(F::kSecondShockEnergy, 300);
    }
    CheckRates(c, type, document.IsEarlyD4Firmware());
    if (optionA) c.Quietly(F::kEcgMonitoringDuringCpr, OpParms::kNo);
    else c.YesOrNo(F::kEcgMonitoringDuringCpr, 8038, OpParms::kYes);
    // Only types 8 to 12 check the self-test time; a value outside 3 to 23 becomes 3 with no
    // message, so it never changes the result.
    if (type >= 8 && type <= 12) {
        if (c.Word(F::kSelfTestTime) < 3 || c.Word(F::kSelfTestTime) > 23) c.Quietly(F::kSelfTestTime, 3);
    }
    return c.Result();
}

}  // namespace qorvel32
