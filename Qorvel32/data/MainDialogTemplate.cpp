// The main dialog's controls: parameters on the left and in the upper right, the rescue card
// format, the configuration words and the device's model and serial number on the right, the
// buttons in the lower right.
#include "Qorvel32/CQorvel9xDlg.h"

#include "Qorvel32/data/MainDialogData.h"

namespace qorvel32 {

using platform::ui::ControlKind;
using platform::ui::ES_READONLY;
using platform::ui::IDC_STATIC;
using platform::ui::WS_GROUP;

// Builds the dialog afresh on each call and returns it by value, so changes to the returned
// template touch no shared copy.
platform::ui::DialogTemplate MainDialogTemplate() {
    platform::ui::DialogTemplate t;
    // Each control below gives, in order, its id, kind, text, style, x, y, width and height, and
    // some edits add an eighth number.
    t.id = 201;
    t.caption = "Operating Parameters Update Software";
    // The width and height are in the same units as the control rectangles. The right column ends
    // at 405 (208 + 197), leaving 5 inside 410, and the lowest control, the energy group box, ends
    // at 310 (224 + 86), leaving 3 inside 313.
    t.cx = 410;
    t.cy = 313;
    // The two rate edits are read only, so the user cannot type in them and the scroll bar beside
    // each steps the value; their width of 90 leaves room for rate words such as No therapy for
    // SVT. The eighth number on edits is 3 where values run to three digits (maximum shocks up to
    // 255, contrast up to 100, CPR time up to 180) and 8 for model and serial, the width of those
    // fields in OpParmsDoc. Remain in Manual Mode sits 12 further right than Manual Button and is
    // 12 narrower, so both end at 195. WS_GROUP on the first energy radio opens the group of the
    // five radios. EnergyCaptionsOfType names other texts for the first two radios on types 2, 3
    // and 5. Calibration, Set Battery, Run MBAT, the configuration-word group and Asystole Prompt
    // are laid out for every mode, and kFactoryOnlyControls lists them for hiding outside factory
    // mode. Exit is the only default push button, so Enter presses Exit, not Set.
    t.controls = {
        // Detection rates.
        {IDC_STATIC, ControlKind::GroupBox, "Cadenzo Detection Rates (bpm)", 0, 7, 4, 195, 46},
        {IDC_STATIC, ControlKind::Static, "VF/VT Rate ", 0, 15, 17, 48, 10},
        {IDC_VFVT_RATE, ControlKind::Edit, "", ES_READONLY, 65, 15, 90, 12},
        {IDC_VFVT_SPIN, ControlKind::VScrollBar, "", 0, 157, 14, 10, 14},
        {IDC_STATIC, ControlKind::Static, "SVT Rate ", 0, 15, 32, 48, 10},
        {IDC_SVT_RATE, ControlKind::Edit, "", ES_READONLY, 65, 30, 90, 12},
        {IDC_SVT_SPIN, ControlKind::VScrollBar, "", 0, 157, 29, 10, 14},
        // Options ticked on or off.
        {IDC_STATIC, ControlKind::GroupBox, "To enable, check box", 0, 7, 54, 195, 98},
        {IDC_DAYLIGHT_SAVING, ControlKind::CheckBox, "&Daylight Savings", 0, 15, 66, 180, 10},
        {IDC_ELECTRODE_TEST, ControlKind::CheckBox, "&Electrode Test", 0, 15, 78, 180, 10},
        {IDC_SAME_ENERGY, ControlKind::CheckBox, "&Same Energy After Conversion", 0, 15, 90, 180, 10},
        {IDC_MANUAL_BUTTON, ControlKind::CheckBox, "&Manual Button", 0, 15, 102, 180, 10},
        {IDC_REMAIN_MANUAL, ControlKind::CheckBox, "&Remain in Manual Mode", 0, 27, 114, 168, 10},
        {IDC_WHITE_SCREEN, ControlKind::CheckBox, "&White Screen", 0, 15, 126, 180, 10},
        {IDC_ASYSTOLE_PROMPT, ControlKind::CheckBox, "&Asystole Prompt", 0, 15, 138, 180, 10},
        // Numbers and the sound level.
        {IDC_STATIC, ControlKind::GroupBox, "", 0, 7, 156, 195, 64},
        {IDC_STATIC, ControlKind::Static, "Maximum Shocks Per Rescue", 0, 15, 168, 124, 10},
        {IDC_MAX_SHOCKS, ControlKind::Edit, "", 0, 142, 166, 30, 12, 3},
        {IDC_MAX_SHOCKS_SPIN, ControlKind::VScrollBar, "", 0, 174, 165, 10, 14},
        {IDC_STATIC, ControlKind::Static, "LCD  Contrast    (%)", 0, 15, 184, 124, 10},
        {IDC_LCD_CONTRAST, ControlKind::Edit, "", 0, 142, 182, 30, 12, 3},
        {IDC_LCD_CONTRAST_SPIN, ControlKind::VScrollBar, "", 0, 174, 181, 10, 14},
        {IDC_STATIC, ControlKind::Static, "Prompt Sound Level", 0, 15, 201, 80, 10},
        {IDC_SOUND_LEVEL, ControlKind::ComboBox, "", 0, 100, 199, 95, 14},
        // Shock energy.
        {IDC_STATIC, ControlKind::GroupBox, "Shock Energy Protocol (Select One)", 0, 7, 224, 195, 86},
        {IDC_ENERGY_200_300_300, ControlKind::RadioButton, "200VE   300VE   300VE", WS_GROUP, 15, 237, 180, 10},
        {IDC_ENERGY_200_200_300, ControlKind::RadioButton, "200VE   200VE   300VE", 0, 15, 251, 180, 10},
        {IDC_ENERGY_150_200_200, ControlKind::RadioButton, "150VE   200VE   200VE", 0, 15, 265, 180, 10},
        {IDC_ENERGY_150_150_200, ControlKind::RadioButton, "150VE   150VE   200VE", 0, 15, 279, 180, 10},
        {IDC_ENERGY_200_200_200, ControlKind::RadioButton, "200VE   200VE   200VE", 0, 15, 293, 180, 10},
        // CPR.
        {IDC_STATIC, ControlKind::GroupBox, "CPR Settings", 0, 208, 4, 197, 88},
        {IDC_STATIC, ControlKind::Static, "CPR Prompt", 0, 216, 16, 80, 8},
        {IDC_CPR_PROMPT, ControlKind::ComboBox, "", 0, 216, 26, 182, 14},
        {IDC_STATIC, ControlKind::Static, "CPR Time  (seconds)", 0, 216, 46, 90, 10},
        {IDC_CPR_TIME, ControlKind::Edit, "", 0, 310, 44, 30, 12, 3},
        {IDC_CPR_TIME_SPIN, ControlKind::VScrollBar, "", 0, 342, 43, 10, 14},
        {IDC_ECG_DURING_CPR, ControlKind::CheckBox, "&ECG Monitoring During CPR", 0, 216, 62, 182, 10},
        {IDC_CHECK_BREATHING, ControlKind::CheckBox, "&Check Breathing Prompt", 0, 216, 75, 182, 10},
        // What the rescue data card records.
        {IDC_STATIC, ControlKind::GroupBox, "", 0, 208, 96, 197, 36},
        {IDC_STATIC, ControlKind::Static, "Rescue Card Format", 0, 216, 105, 90, 8},
        {IDC_RESCUE_CARD_FORMAT, ControlKind::ComboBox, "", 0, 216, 115, 182, 14},
        // Configuration words (factory).
        {IDC_CONFIG_FRAME, ControlKind::GroupBox, "", 0, 208, 136, 197, 28},
        {IDC_CONFIG1_LABEL, ControlKind::Static, "Config 1", 0, 216, 149, 34, 8},
        {IDC_CONFIG1, ControlKind::Edit, "", 0, 252, 147, 44, 12, 4},
        {IDC_CONFIG2_LABEL, ControlKind::Static, "Config 2", 0, 308, 149, 34, 8},
        {IDC_CONFIG2, ControlKind::Edit, "", 0, 344, 147, 44, 12, 4},
        // The device.
        {IDC_STATIC, ControlKind::GroupBox, "", 0, 208, 168, 197, 38},
        {IDC_STATIC, ControlKind::Static, "Model Number", 0, 216, 177, 80, 8},
        {IDC_MODEL_NUMBER, ControlKind::Edit, "", 0, 216, 188, 80, 12, 8},
        {IDC_STATIC, ControlKind::Static, "Serial Number", 0, 310, 177, 80, 8},
        {IDC_SERIAL_NUMBER, ControlKind::Edit, "", 0, 310, 188, 80, 12, 8},
        // Buttons.
        {IDC_GET, ControlKind::PushButton, "&Get\nAED\nConfiguration", 0, 208, 212, 63, 34},
        {IDC_SET, ControlKind::PushButton, "&Set\nAED\nConfiguration", 0, 275, 212, 63, 34},
        {IDC_RESTORE, ControlKind::PushButton, "&Restore\nDefault\nConfiguration", 0, 342, 212, 63, 34},
        {IDC_IDENTIFIERS, ControlKind::PushButton, "&User Defined Identifiers", 0, 208, 252, 113, 14},
        {IDC_OPTIONS, ControlKind::PushButton, "&Options", 0, 325, 252, 38, 14},
        {IDC_EXIT, ControlKind::DefPushButton, "&Exit", 0, 367, 252, 38, 14},
        {IDC_PASSWORD, ControlKind::PushButton, "&Password", 0, 208, 272, 98, 14},
        {IDC_CALIBRATION, ControlKind::PushButton, "&Calibration", 0, 307, 272, 98, 14},
        {IDC_SET_BATTERY, ControlKind::PushButton, "&Set Battery", 0, 208, 290, 98, 14},
        {IDC_RUN_MBAT, ControlKind::PushButton, "&Run MBAT", 0, 307, 290, 98, 14},
    };
    // The caller owns the returned template.
    return t;
}

}  // namespace qorvel32
