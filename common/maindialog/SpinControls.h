#pragma once
// A main dialog's spin bars stepping the edits beside them: maximum shocks, the VF/VT and SVT
// rates, CPR time and LCD contrast. The rules are SpinRules'; what differs between the modules
// comes in as SpinSettings.
#include "common/maindialog/RecordControls.h"
#include "common/maindialog/SpinRules.h"
#include "platform/ui/Dialog.h"

namespace qorvel::maindialog {

struct SpinSettings {
    MaxShocksRange maxShocks;
    bool earlyD4Firmware = false;
    bool allowsSvtNotAvailable = false;
    bool clampsSvtStepBelowLowest = false;
    RateTexts rateTexts;
    // After a VF/VT step an SVT edit that reads 0 (empty, or "0") moves above VF/VT as well;
    // otherwise only a rate shown as a number other than 0 does.
    bool zeroSvtFollowsVfVt = false;
};

// One notification of a spin bar (scroll code 0 up, 1 down, anything else only re-checks the
// value): reads the edit the spin steps, steps it and writes it back. A spin the dialog does
// not have, or a dialog without a window, changes nothing.
void StepSpinControl(platform::ui::Dialog& dialog, int spinId, int scrollCode, const SpinSettings& settings);

}  // namespace qorvel::maindialog
