#pragma once
// The main dialog's data: its window-menu entries, the controls only the factory sees, the
// texts of its lists, the energy radios, the rate words, the Options routing and the About box.
#include "common/maindialog/CAboutDlg.h"
#include "common/maindialog/EnergyRadios.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/maindialog/OptionsCommand.h"
#include "common/maindialog/RecordControls.h"
#include "common/maindialog/SystemMenu.h"

#include <array>

namespace qorvel::parameters {
class ParameterHost;
}
namespace qorvel::maindialog {
class MainDialogHost;
}

namespace qorvel10 {

using namespace qorvel::maindialog;

inline constexpr unsigned kTextTitle = 108;
inline constexpr unsigned kTextFactoryTitle = 103;
inline constexpr unsigned kTextStandard = 5141;
inline constexpr unsigned kTextEnhanced = 5142;

inline constexpr std::array<SystemMenuEntry, 2> kMainDialogMenu{{{kCommandAbout, 102}, {kCommandHelp, 9596}}};

inline constexpr std::array<int, 11> kFactoryOnlyControls{
    IDC_CHANGE_MODEL, IDC_SET_BATTERY, IDC_RUN_MBAT, IDC_CONFIG_FRAME, IDC_CONFIG1_LABEL, IDC_CONFIG1,
    IDC_CONFIG2_LABEL, IDC_CONFIG2, IDC_ECG_DURING_CPR, IDC_CHECK_BREATHING, IDC_ASYSTOLE_PROMPT};

inline constexpr std::array<unsigned, 2> kSoundLevelTexts{5152, 5153};
inline constexpr std::array<unsigned, 3> kStartupPromptTexts{5145, 5146, 5147};
inline constexpr std::array<unsigned, 2> kPromptSetTexts{kTextStandard, kTextEnhanced};

// Controls that one capability code enables and disables with nothing else to do.
struct CapabilityControls {
    int code;
    std::array<int, 2> ids;  // 0: none
};
inline constexpr std::array<CapabilityControls, 19> kPlainCapabilityControls{{
    {300, {IDC_REMAIN_MANUAL, 0}},
    {301, {IDC_CHECK_BREATHING, 0}},
    {302, {IDC_SOUND_LEVEL, 0}},
    {303, {IDC_ECG_DURING_CPR, 0}},
    {306, {IDC_DAYLIGHT_SAVING, 0}},
    {307, {IDC_ELECTRODE_TEST, 0}},
    {201, {IDC_ENERGY_200_300_300, 0}},
    {202, {IDC_ENERGY_200_200_300, 0}},
    {203, {IDC_ENERGY_150_200_200, 0}},
    {204, {IDC_ENERGY_150_150_200, 0}},
    {205, {IDC_ENERGY_200_200_200, 0}},
    {308, {IDC_SAME_ENERGY, 0}},
    {309, {IDC_ASYSTOLE_PROMPT, 0}},
    {310, {IDC_VFVT_RATE, IDC_VFVT_SPIN}},
    {311, {IDC_SVT_RATE, IDC_SVT_SPIN}},
    {312, {IDC_MAX_SHOCKS, IDC_MAX_SHOCKS_SPIN}},
    {314, {IDC_CPR_TIME, IDC_CPR_TIME_SPIN}},
    {315, {IDC_CONFIG1, 0}},
    {316, {IDC_CONFIG2, 0}},
}};

// Every control a read-only or refused device, or one that no get has read yet, leaves disabled.
inline constexpr std::array<int, 36> kDisableAllControls{
    IDC_CPR_PROMPT, IDC_PROMPT_SET, IDC_REMAIN_MANUAL, IDC_CHECK_BREATHING, IDC_SOUND_LEVEL,
    IDC_ECG_DURING_CPR, IDC_MANUAL_BUTTON, IDC_WHITE_SCREEN, IDC_DAYLIGHT_SAVING, IDC_ELECTRODE_TEST,
    IDC_ENERGY_200_300_300, IDC_ENERGY_200_200_300, IDC_ENERGY_150_200_200, IDC_ENERGY_150_150_200,
    IDC_ENERGY_200_200_200, IDC_SAME_ENERGY, IDC_ASYSTOLE_PROMPT, IDC_VFVT_RATE, IDC_SVT_RATE, IDC_VFVT_SPIN,
    IDC_SVT_SPIN, IDC_MAX_SHOCKS, IDC_MAX_SHOCKS_SPIN, IDC_LCD_CONTRAST, IDC_LCD_CONTRAST_SPIN, IDC_CPR_TIME,
    IDC_CPR_TIME_SPIN, IDC_CONFIG1, IDC_CONFIG2, IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS, IDC_STARTUP_PROMPT,
    IDC_COMPRESSIONS_ONLY, IDC_CPR_FIRST, IDC_UK_CPR};

// Texts of the CPR prompt values 0 to 4; 0 when the value has none.
unsigned CprPromptTextId(int value, bool thirtySecondPrompts);
// The list's texts for the values 0 to 4.
inline constexpr std::array<unsigned, 5> kCprPromptListTexts{5221, 5231, 5232, 5224, 5225};

RateTexts MainDialogRateTexts(const qorvel::parameters::ParameterHost& host);
OptionsAction MainDialogOptionsRouting(int choice);
AboutBox MainDialogAboutBox(qorvel::maindialog::MainDialogHost& host);

}  // namespace qorvel10
