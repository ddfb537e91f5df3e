#pragma once
// The stepping rules of the main dialogs' spin bars, as plain functions of the shown values so
// that both device modules share them; what differs between the modules comes in as data.
namespace qorvel::maindialog {

// What a spin notification asks for: one step up, one step down, or only the value re-checked.
enum class SpinStep { Up, Down, None };

// Maps the framework's scroll codes (0 line up, 1 line down, anything else) to a step.
SpinStep SpinStepOfScrollCode(int code);

// A value stepped by a fixed amount and clamped.
int StepClamped(int value, SpinStep step, int amount, int low, int high);

// Maximum shocks per rescue: steps of 1 clamped to low..high. 255 means no limit; where it lies
// outside the range it is kept as the one value outside. A device that takes no limit steps up
// from a value of the range past 99 straight to 255 and down from 255 back to 99; where 255 is
// kept outside the range, stepping down from it returns to 99 on any device. A typed value
// above the range is not a way to 255: it steps by one and is clamped.
struct MaxShocksRange {
    int low;
    int high;
    bool upToUnlimited;
    bool keepsUnlimited = true;
};
inline constexpr int kMaxShocksUnlimited = 255;
// The highest counted number of shocks; above it there is only "no limit".
inline constexpr int kMaxShocksCounted = 99;
int StepMaxShocks(int value, SpinStep step, MaxShocksRange range);

// SVT rates are kept as numbers with two special values.
inline constexpr int kSvtNoTherapy = 330;
inline constexpr int kSvtNotAvailable = 0;

// The VF/VT rate: steps of 5 within 120 to 240.
int StepVfVt(int vfvt, SpinStep step);
// The SVT rate that must follow a VF/VT rate: a shown rate that is not above it moves to 5 above.
int CoupleSvtToVfVt(int svt, int vfvt);

// One step of the SVT rate against the shown VF/VT rate. Early D4 firmware tops out at 240;
// a device that allows "Not Available" reaches it by stepping down below the VF/VT rate, any
// other device stays where it was. A step down is also refused below 160, unless the module
// lets the shown value's clamp lift it back to 160.
struct SvtStepContext {
    int vfvt;
    bool earlyD4Firmware;
    bool allowsNotAvailable;
    bool clampsStepBelowLowest = false;
};
int StepSvt(int svt, SpinStep step, SvtStepContext context);

}  // namespace qorvel::maindialog
