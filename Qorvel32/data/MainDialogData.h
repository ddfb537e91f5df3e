#pragma once
// The main dialog's data: its own controls, window-menu entry, the controls only the factory
// sees, the texts of its lists, the rate words, the spin limits by device type, the radio
// captions of the early types, the Options routing, the About box, the calibration start values
// and which controls each device type enables.
#include "common/maindialog/CAboutDlg.h"
#include "common/maindialog/EnergyRadios.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/maindialog/OptionsCommand.h"
#include "common/maindialog/RecordControls.h"
#include "common/maindialog/SpinRules.h"
#include "common/maindialog/SystemMenu.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace qorvel::parameters {
class ParameterHost;
}

namespace qorvel32 {

using namespace qorvel::maindialog;

// Controls of this module's dialog beyond those both modules share.
inline constexpr int IDC_RESCUE_CARD_FORMAT = 1218;
inline constexpr int IDC_PASSWORD = 1232;
inline constexpr int IDC_CALIBRATION = 1242;

inline constexpr unsigned kTextTitle = 108;
inline constexpr unsigned kTextFactoryTitle = 103;
inline constexpr unsigned kTextVersion = 104;
inline constexpr unsigned kTextVfVtNotAvailable = 9522;
inline constexpr unsigned kMsgPasswordChanged = 5220;

// Only the About box: this dialog has no "Help" entry.
inline constexpr std::array<SystemMenuEntry, 1> kMainDialogMenu{{{kCommandAbout, 102}}};

// Hidden in normal mode ("&White Screen" is shown in both modes).
inline constexpr std::array<int, 9> kFactoryOnlyControls{
    IDC_CALIBRATION, IDC_SET_BATTERY, IDC_RUN_MBAT, IDC_CONFIG_FRAME, IDC_CONFIG1_LABEL,
    IDC_CONFIG1, IDC_CONFIG2_LABEL, IDC_CONFIG2, IDC_ASYSTOLE_PROMPT};

// Entries of the lists, in the order added; the index is the value's entry.
inline constexpr std::array<unsigned, 2> kRescueCardTexts{5143, 5144};  // voice recording 0, 255
inline constexpr std::array<unsigned, 2> kSoundLevelTexts{5152, 5153};  // sound level 6, 3

// The continue-CPR list of each prompt set: set 0 (by option A, the 30-second prompts) and the
// set 1 of types 11 and 12.
inline constexpr std::array<unsigned, 3> kStandardCprPrompts{5221, 5223, 5222};
inline constexpr std::array<unsigned, 3> kStandardCprPromptsOptionA{5221, 5231, 5232};
inline constexpr std::array<unsigned, 3> kEnhancedCprPrompts{5221, 5224, 5225};

// "No therapy for SVT" and "Not Available", recognised in any case.
RateTexts MainDialogRateTexts(const qorvel::parameters::ParameterHost& host);

// How the maximum-shocks spin steps on a device type.
MaxShocksRange MaxShocksRangeOfType(int type);

// The captions of the first two energy radios on the types that name a third shock of their
// own; none for the other types.
struct EnergyCaptions {
    unsigned first;   // 1220
    unsigned second;  // 1221
};
std::optional<EnergyCaptions> EnergyCaptionsOfType(int type);

OptionsAction MainDialogOptionsRouting(int choice);
AboutBox MainDialogAboutBox(const qorvel::parameters::ParameterHost& host);

// What the calibration dialog starts from.
struct CalibrationStart {
    int shockChargesWeight;
    int minutesOfOperationWeight;
    int standbyDaysWeight;
    int phase1MeasuredCapacitance;
    int ecgAdcOffset;
};
inline constexpr CalibrationStart kCalibrationStart{323, 1286, 5469, 0, 20};

// Which controls a device type enables. One cell per type 1 to 12.
enum class Enabling : char {
    Enable = 'E',
    Disable = '-',
    Leave = ' ',
    WithOptionA = 'A',       // enabled with the 30-second CPR prompts, else disabled
    WithoutOptionA = 'B',    // enabled (and shown, where the row says so) without them, else disabled
    UnlessEarlyH6 = 'H',     // enabled, but disabled on early H6 firmware
};
struct EnablingRow {
    std::array<int, 8> ids;  // 0: none
    std::string_view cells;  // types 1 to 12
    bool showsWhenEnabled = false;
};
std::span<const EnablingRow> EnablingTable();

}  // namespace qorvel32
