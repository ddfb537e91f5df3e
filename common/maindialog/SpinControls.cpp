/*
 * Turns one spin notification into a step of its edit: the edit's number is read from its first
 * three characters, stepped by the matching SpinRules function and written back as text. The VF/VT
 * spin also pushes the SVT edit above the new VF/VT rate. The SVT spin steps against the VF/VT
 * value shown beside it, and SVT words are turned into their values and back.
 */
#include "common/maindialog/SpinControls.h"

#include "common/maindialog/MainDialogIds.h"

#include <string>

namespace qorvel::maindialog {
namespace {

// The largest numbers stepped through this reader, 255 shocks, 240 VF/VT and 180 CPR time, fit in
// three digits.
constexpr std::size_t kNumberCharacters = 3;

int ShownNumber(const platform::ui::Dialog& dialog, int edit) {
    return DecimalOf(dialog.GetDlgItemText(edit), kNumberCharacters);
}

template <class Rule>
void StepEdit(platform::ui::Dialog& dialog, int edit, Rule rule) {
    dialog.SetDlgItemText(edit, std::to_string(rule(ShownNumber(dialog, edit))));
}

void StepVfVtEdit(platform::ui::Dialog& dialog, SpinStep step, const SpinSettings& settings) {
    const int vfvt = StepVfVt(ShownNumber(dialog, IDC_VFVT_RATE), step);
    dialog.SetDlgItemText(IDC_VFVT_RATE, std::to_string(vfvt));
    const std::string svtText = dialog.GetDlgItemText(IDC_SVT_RATE);
    // A rate shown as a word is left as it stands, so either word survives a VF/VT step.
    if (IsRateWord(svtText, settings.rateTexts)) return;
    const int svt = SvtValueOf(svtText, settings.rateTexts);
    // Example with zeroSvtFollowsVfVt set: VF/VT steps from 180 to 185 while SVT reads 0, so SVT
    // becomes 190; without the flag it stays 0.
    if (svt == kSvtNotAvailable && !settings.zeroSvtFollowsVfVt) return;
    if (svt <= vfvt) dialog.SetDlgItemText(IDC_SVT_RATE, SvtText(vfvt + 5, settings.rateTexts));
}

void StepSvtEdit(platform::ui::Dialog& dialog, SpinStep step, const SpinSettings& settings) {
    // The VF/VT value comes from its edit as shown, not from the record, so an unsaved VF/VT
    // change already constrains the SVT step.
    const SvtStepContext context{ShownNumber(dialog, IDC_VFVT_RATE), settings.earlyD4Firmware,
                                 settings.allowsSvtNotAvailable, settings.clampsSvtStepBelowLowest};
    const int svt = StepSvt(SvtValueOf(dialog.GetDlgItemText(IDC_SVT_RATE), settings.rateTexts), step, context);
    dialog.SetDlgItemText(IDC_SVT_RATE, SvtText(svt, settings.rateTexts));
}

}  // namespace

void StepSpinControl(platform::ui::Dialog& dialog, int spinId, int scrollCode, const SpinSettings& settings) {
    // Without a window there are no controls to read, so the notification is dropped.
    if (!dialog.HasWindow()) return;
    const SpinStep step = SpinStepOfScrollCode(scrollCode);
    switch (spinId) {
    case IDC_MAX_SHOCKS_SPIN:
        StepEdit(dialog, IDC_MAX_SHOCKS, [&](int v) { return StepMaxShocks(v, step, settings.maxShocks); });
        break;
    case IDC_VFVT_SPIN: StepVfVtEdit(dialog, step, settings); break;
    case IDC_SVT_SPIN: StepSvtEdit(dialog, step, settings); break;
    // A re-check with no step still clamps a typed value, e.g. a CPR time of 200 becomes 180.
    case IDC_CPR_TIME_SPIN: StepEdit(dialog, IDC_CPR_TIME, [&](int v) { return StepClamped(v, step, 1, 60, 180); }); break;
    case IDC_LCD_CONTRAST_SPIN:
        StepEdit(dialog, IDC_LCD_CONTRAST, [&](int v) { return StepClamped(v, step, 1, 1, 100); });
        break;
    default: break;
    }
}

}  // namespace qorvel::maindialog
