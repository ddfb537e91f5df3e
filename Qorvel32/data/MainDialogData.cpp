#include "Qorvel32/data/MainDialogData.h"

#include "common/parameters/ParameterHost.h"

namespace qorvel32 {

namespace {
constexpr int kTypeUpTo99OrUnlimitedA = 3;
constexpr int kTypeUpTo99OrUnlimitedB = 5;
constexpr int kLastTypeFrom6 = 4;
}  // namespace

RateTexts MainDialogRateTexts(const qorvel::parameters::ParameterHost& host) {
    return RateTexts{host.LoadText(5132), host.LoadText(5234), true};
}

// Types 3 and 5 take 3 to 99 or no limit and jump between 99 and 255; the other early types
// 6 to 255 step by step; the later types 3 to 99 and never 255.
MaxShocksRange MaxShocksRangeOfType(int type) {
    if (type == kTypeUpTo99OrUnlimitedA || type == kTypeUpTo99OrUnlimitedB) return {6, 255, true, false};
    if (type > kLastTypeFrom6) return {3, 99, false, false};
    return {6, 255, false, false};
}

std::optional<EnergyCaptions> EnergyCaptionsOfType(int type) {
    switch (type) {
    case 2:
    case 3: return EnergyCaptions{5228, 5227};
    case 5: return EnergyCaptions{5230, 5229};
    default: return std::nullopt;
    }
}

// "Select Com Port" is 1 and "Establish Com Speed" 2. Choice 0 stands for the hidden "Clear
// Qorvel Options Card", but OK gives it also when no choice is checked at all: it does nothing,
// so that no card is ever cleared from here by mistake.
OptionsAction MainDialogOptionsRouting(int choice) {
    if (choice == 0) return OptionsAction::Nothing;
    return choice == 1 ? OptionsAction::SelectPort : OptionsAction::EstablishSpeed;
}

AboutBox MainDialogAboutBox(const qorvel::parameters::ParameterHost& host) {
    AboutBox box;
    box.versionLine = host.LoadText(kTextVersion);
    box.deviceLine = "Configuration software for earlier-generation automated external defibrillators";
    box.hideDeviceLineInFactory = false;
    return box;
}

std::span<const EnablingRow> EnablingTable() {
    // Cells for the types       1..12
    static constexpr EnablingRow kRows[] = {
        {{IDC_VFVT_RATE, IDC_VFVT_SPIN, IDC_SVT_RATE, IDC_SVT_SPIN}, "-----EEE-EEE"},
        {{IDC_ENERGY_150_200_200, IDC_ENERGY_150_150_200, IDC_ENERGY_200_200_200}, "-----EEE-EEE"},
        {{IDC_ENERGY_200_300_300, IDC_ENERGY_200_200_300}, "EEEEEEEE-EEE"},
        {{IDC_MAX_SHOCKS, IDC_MAX_SHOCKS_SPIN, IDC_DAYLIGHT_SAVING, IDC_ELECTRODE_TEST, IDC_SAME_ENERGY, IDC_CPR_TIME,
          IDC_CPR_TIME_SPIN, IDC_CPR_PROMPT},
         "EEEEEEEE-EEE"},
        {{IDC_SET}, "EE E EEE-EEE"},
        {{IDC_ASYSTOLE_PROMPT}, "EEE-E-------"},
        {{IDC_RESCUE_CARD_FORMAT}, "EE-E-EE-----"},
        {{IDC_SOUND_LEVEL}, "-------A-AEE"},
        {{IDC_ECG_DURING_CPR}, "-----E-B-B--"},
        {{IDC_CHECK_BREATHING}, "-------B-B--", true},
        {{IDC_WHITE_SCREEN, IDC_LCD_CONTRAST, IDC_LCD_CONTRAST_SPIN, IDC_REMAIN_MANUAL}, "---------E--"},
        {{IDC_MANUAL_BUTTON}, "---------H--"},
        {{IDC_RESTORE, IDC_IDENTIFIERS}, "        -   "},
    };
    return kRows;
}

}  // namespace qorvel32
