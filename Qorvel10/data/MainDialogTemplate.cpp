// The main dialog's controls: parameters on the left and in the upper right, the device's
// model and serial number and the buttons in the lower right.
#include "Qorvel10/qvdlg.h"

#include "common/maindialog/MainDialogIds.h"

namespace qorvel10 {

using namespace qorvel::maindialog;
using platform::ui::ControlKind;
using platform::ui::IDC_STATIC;
using platform::ui::WS_DISABLED;
using platform::ui::WS_GROUP;
using platform::ui::WS_HIDDEN;
using platform::ui::ES_READONLY;
using platform::ui::ES_NUMBER;

// Builds the template afresh on each call; fields not assigned below keep DialogTemplate's
// defaults. Controls start as their style bits set them: ECG monitoring and check breathing are
// hidden and disabled, UK CPR is hidden and the startup prompt is disabled. The two rate edits are
// read-only, each with a scroll bar beside it (65 + 90 + 2 = 157). WS_GROUP on the first energy
// radio starts a group there. ECG monitoring, check breathing and the configuration controls are
// also listed in kFactoryOnlyControls.
platform::ui::DialogTemplate MainDialogTemplate() {
    platform::ui::DialogTemplate t;
    t.id = 201;
    t.caption = "Operating Parameters Update Software (AHA)";
    // 412 wide: the left groups run from x 7 to 202 (7 + 195) and the right ones from 208 to 405
    // (208 + 197), leaving 7 at each side and 6 between the columns.
    t.cx = 412;
    // 316 high: the lowest items end at 310 (the shock energy group, 228 + 82) and at 307 (the
    // bottom button row, 293 + 14), 6 and 9 short of the bottom.
    t.cy = 316;
    // Each entry gives id, kind, text and style bits, then x, y, width and height. Seven edits add
    // a ninth value: 3 on max shocks, LCD contrast and CPR time, 4 on the two configuration words,
    // and 8 on model and serial number. The left groups stack with gaps of 4 (4 + 50 = 54, next at
    // 58; 158, next at 162; 224, next at 228), so resizing one means moving those below it. Remain
    // in Manual Mode sits at x 27 with width 168, ending at 195 like its neighbours. Static labels
    // share IDC_STATIC and cannot be found by id.
    t.controls = {
        // Detection rates.
        {IDC_STATIC, ControlKind::GroupBox, "Cadenzo Detection Rates (bpm)", 0, 7, 4, 195, 50},
        {IDC_STATIC, ControlKind::Static, "VF/VT Rate", 0, 15, 19, 48, 10},
        {IDC_VFVT_RATE, ControlKind::Edit, "", ES_READONLY, 65, 17, 90, 12},
        {IDC_VFVT_SPIN, ControlKind::VScrollBar, "", 0, 157, 16, 10, 14},
        {IDC_STATIC, ControlKind::Static, "SVT Rate ", 0, 15, 36, 48, 10},
        {IDC_SVT_RATE, ControlKind::Edit, "", ES_READONLY, 65, 34, 90, 12},
        {IDC_SVT_SPIN, ControlKind::VScrollBar, "", 0, 157, 33, 10, 14},
        // Options ticked on or off.
        {IDC_STATIC, ControlKind::GroupBox, "To enable, tick the box", 0, 7, 58, 195, 100},
        {IDC_DAYLIGHT_SAVING, ControlKind::CheckBox, "&Daylight Saving", 0, 15, 70, 180, 10},
        {IDC_ELECTRODE_TEST, ControlKind::CheckBox, "&Electrode Test", 0, 15, 82, 180, 10},
        {IDC_SAME_ENERGY, ControlKind::CheckBox, "&Same Energy After Conversion", 0, 15, 94, 180, 10},
        {IDC_MANUAL_BUTTON, ControlKind::CheckBox, "&Manual Button", 0, 15, 106, 180, 10},
        {IDC_REMAIN_MANUAL, ControlKind::CheckBox, "&Remain in Manual Mode", 0, 27, 118, 168, 10},
        {IDC_WHITE_SCREEN, ControlKind::CheckBox, "&White Screen", 0, 15, 130, 180, 10},
        {IDC_ASYSTOLE_PROMPT, ControlKind::CheckBox, "&Asystole Prompt", 0, 15, 142, 180, 10},
        // Numbers and the sound level.
        {IDC_STATIC, ControlKind::GroupBox, "", 0, 7, 162, 195, 62},
        {IDC_STATIC, ControlKind::Static, "Maximum Shocks Per Rescue", 0, 15, 174, 124, 10},
        {IDC_MAX_SHOCKS, ControlKind::Edit, "", 0, 142, 172, 30, 12, 3},
        {IDC_MAX_SHOCKS_SPIN, ControlKind::VScrollBar, "", 0, 174, 171, 10, 14},
        {IDC_STATIC, ControlKind::Static, "LCD Contrast     (%)", 0, 15, 191, 124, 10},
        {IDC_LCD_CONTRAST, ControlKind::Edit, "", 0, 142, 189, 30, 12, 3},
        {IDC_LCD_CONTRAST_SPIN, ControlKind::VScrollBar, "", 0, 174, 188, 10, 14},
        {IDC_STATIC, ControlKind::Static, "Prompt Sound Level", 0, 15, 207, 92, 10},
        {IDC_SOUND_LEVEL, ControlKind::ComboBox, "", 0, 110, 205, 85, 14},
        // Shock energy.
        {IDC_STATIC, ControlKind::GroupBox, "Shock Energy Protocol (Select One)", 0, 7, 228, 195, 82},
        {IDC_ENERGY_200_300_300, ControlKind::RadioButton, "200VE   300VE   300VE", WS_GROUP, 15, 241, 180, 10},
        {IDC_ENERGY_200_200_300, ControlKind::RadioButton, "200VE   200VE   300VE", 0, 15, 254, 180, 10},
        {IDC_ENERGY_150_200_200, ControlKind::RadioButton, "150VE   200VE   200VE", 0, 15, 267, 180, 10},
        {IDC_ENERGY_150_150_200, ControlKind::RadioButton, "150VE   150VE   200VE", 0, 15, 280, 180, 10},
        {IDC_ENERGY_200_200_200, ControlKind::RadioButton, "200VE   200VE   200VE", 0, 15, 293, 180, 10},
        // CPR.
        {IDC_STATIC, ControlKind::GroupBox, "CPR Settings", 0, 208, 4, 197, 156},
        {IDC_STATIC, ControlKind::Static, "CPR Prompt", 0, 216, 17, 80, 8},
        {IDC_CPR_PROMPT, ControlKind::ComboBox, "", 0, 216, 27, 182, 14},
        {IDC_STATIC, ControlKind::Static, "CPR Time (seconds)", 0, 216, 48, 90, 10},
        {IDC_CPR_TIME, ControlKind::Edit, "", 0, 310, 46, 30, 12, 3},
        {IDC_CPR_TIME_SPIN, ControlKind::VScrollBar, "", 0, 342, 45, 10, 14},
        {IDC_ECG_DURING_CPR, ControlKind::CheckBox, "&ECG Monitoring During CPR", WS_HIDDEN | WS_DISABLED, 216, 63, 182, 10},
        {IDC_CHECK_BREATHING, ControlKind::CheckBox, "&Check Breathing Prompt", WS_HIDDEN | WS_DISABLED, 216, 75, 182, 10},
        {IDC_PROMPT_SET_LABEL, ControlKind::Static, "Prompt Set", 0, 216, 92, 72, 10},
        {IDC_PROMPT_SET, ControlKind::ComboBox, "", 0, 290, 90, 108, 14},
        {IDC_STARTUP_PROMPT_LABEL, ControlKind::Static, "Startup Prompt", 0, 216, 109, 72, 10},
        {IDC_STARTUP_PROMPT, ControlKind::ComboBox, "", WS_DISABLED, 290, 107, 108, 14},
        {IDC_COMPRESSIONS_ONLY, ControlKind::CheckBox, "C&ompressions-only CPR", 0, 216, 124, 182, 10},
        {IDC_CPR_FIRST, ControlKind::CheckBox, "CPR &First", 0, 216, 136, 182, 10},
        {IDC_UK_CPR, ControlKind::CheckBox, "UK CPR Behaviour", WS_HIDDEN, 216, 148, 182, 10},
        // Configuration words (factory).
        {IDC_CONFIG_FRAME, ControlKind::GroupBox, "", 0, 208, 163, 197, 28},
        {IDC_CONFIG1_LABEL, ControlKind::Static, "Config 1", 0, 216, 176, 34, 8},
        {IDC_CONFIG1, ControlKind::Edit, "", 0, 252, 174, 44, 12, 4},
        {IDC_CONFIG2_LABEL, ControlKind::Static, "Config 2", 0, 308, 176, 34, 8},
        {IDC_CONFIG2, ControlKind::Edit, "", 0, 344, 174, 44, 12, 4},
        // The device.
        {IDC_STATIC, ControlKind::GroupBox, "", 0, 208, 194, 197, 38},
        {IDC_STATIC, ControlKind::Static, "Model Number", 0, 216, 203, 80, 8},
        {IDC_MODEL_NUMBER, ControlKind::Edit, "", platform::ui::ES_RIGHT, 216, 214, 80, 12, 8},
        {IDC_STATIC, ControlKind::Static, "Serial Number", 0, 310, 203, 80, 8},
        {IDC_SERIAL_NUMBER, ControlKind::Edit, "", platform::ui::ES_RIGHT | ES_NUMBER, 310, 214, 80, 12, 8},
        // Buttons.
        {IDC_GET, ControlKind::PushButton, "&Get\nAED\nConfiguration", 0, 208, 237, 63, 34},
        {IDC_SET, ControlKind::PushButton, "&Set\nAED\nConfiguration", 0, 275, 237, 63, 34},
        {IDC_RESTORE, ControlKind::PushButton, "&Restore\nDefault\nConfiguration", 0, 342, 237, 63, 34},
        {IDC_IDENTIFIERS, ControlKind::PushButton, "&User Defined Identifiers", 0, 208, 275, 113, 14},
        {IDC_OPTIONS, ControlKind::PushButton, "&Options", 0, 325, 275, 38, 14},
        {IDC_EXIT, ControlKind::DefPushButton, "&Exit", 0, 367, 275, 38, 14},
        {IDC_CHANGE_MODEL, ControlKind::PushButton, "Change Model Number", 0, 208, 293, 101, 14},
        {IDC_SET_BATTERY, ControlKind::PushButton, "Set &Battery", 0, 312, 293, 45, 14},
        {IDC_RUN_MBAT, ControlKind::PushButton, "Run &MBAT", 0, 360, 293, 45, 14},
    };
    // Returned by value, so each call hands its caller a separate template.
    return t;
}

}  // namespace qorvel10
