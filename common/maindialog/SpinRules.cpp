/*
 * Plain integer stepping rules with no dialog involved: each takes a shown value and a step and
 * returns the value to show. StepSvt couples its result to the VF/VT rate and then clamps it, so a
 * stepped SVT always ends as 0, as 330 or within 160 to 300.
 */
#include "common/maindialog/SpinRules.h"

#include <algorithm>

namespace qorvel::maindialog {
namespace {
constexpr int kVfVtLow = 120;
constexpr int kVfVtHigh = 240;
constexpr int kRateStep = 5;
constexpr int kSvtLow = 160;
constexpr int kSvtHigh = 300;
constexpr int kEarlyD4SvtHigh = 240;
}  // namespace

SpinStep SpinStepOfScrollCode(int code) {
    if (code == 0) return SpinStep::Up;
    if (code == 1) return SpinStep::Down;
    return SpinStep::None;
}

// None adds nothing, so a re-check only clamps.
int StepClamped(int value, SpinStep step, int amount, int low, int high) {
    if (step == SpinStep::Up) value += amount;
    else if (step == SpinStep::Down) value -= amount;
    return std::clamp(value, low, high);
}

int StepMaxShocks(int value, SpinStep step, MaxShocksRange range) {
    if (step == SpinStep::Up) {
        // Example with upToUnlimited and keepsUnlimited: up from 99 gives 255, but with high 50,
        // up from 50 gives 51, which the clamp brings back to 50.
        const bool jumps = range.upToUnlimited && value <= range.high && value + 1 > kMaxShocksCounted;
        value = jumps ? kMaxShocksUnlimited : value + 1;
    } else if (step == SpinStep::Down) {
        // Down from 255 gives 99 before the clamp, so with high 50 it lands on 50.
        const bool returns = value == kMaxShocksUnlimited && (range.upToUnlimited || range.keepsUnlimited);
        value = returns ? kMaxShocksCounted : value - 1;
    }
    // A typed value between the limit and 255 is not a jump to 255: it is clamped like any other.
    if (value == kMaxShocksUnlimited && range.keepsUnlimited) return value;
    return std::clamp(value, range.low, range.high);
}

int StepVfVt(int vfvt, SpinStep step) { return StepClamped(vfvt, step, kRateStep, kVfVtLow, kVfVtHigh); }

int CoupleSvtToVfVt(int svt, int vfvt) {
    if (svt != kSvtNotAvailable && svt <= vfvt) return vfvt + kRateStep;
    return svt;
}

int StepSvt(int svt, SpinStep step, SvtStepContext context) {
    if (step == SpinStep::Up) {
        // Other firmware goes from 300 or more up to no therapy; early D4 firmware is held at 240
        // instead.
        if (svt >= kSvtHigh && !context.earlyD4Firmware) svt = kSvtNoTherapy;
        else if (context.earlyD4Firmware && svt >= kEarlyD4SvtHigh) svt = kEarlyD4SvtHigh;
        else svt += kRateStep;
    } else if (step == SpinStep::Down) {
        // Down from above 300 lands on 300. Otherwise a 5-step is taken only if it stays above
        // VF/VT and at 160 or more (or the module clamps); else it falls to "Not Available" where
        // allowed, or stays unchanged. Example: VF/VT 180, SVT 185 stepped down gives 0 or stays
        // 185.
        if (svt > kSvtHigh) {
            svt = kSvtHigh;
        } else if (int lower = svt - kRateStep;
                   lower > context.vfvt && (lower >= kSvtLow || context.clampsStepBelowLowest)) {
            svt = lower;
        } else if (context.allowsNotAvailable) {
            return kSvtNotAvailable;
        }
    }
    // Coupling after the step also lifts a typed value, e.g. SVT 150 with VF/VT 200 becomes 205.
    svt = CoupleSvtToVfVt(svt, context.vfvt);
    // A coupled value over 300, e.g. 305 from a shown VF/VT of 300, becomes no therapy.
    if (svt > kSvtHigh) return kSvtNoTherapy;
    if (svt == kSvtNotAvailable) return svt;
    return std::clamp(svt, kSvtLow, kSvtHigh);
}

}  // namespace qorvel::maindialog
