/*
 * Each rule reads the governing control's current state and sets the governed controls from that
 * alone, so calling it again gives the same result.
 */
#include "common/maindialog/ControlRules.h"

#include "common/maindialog/MainDialogIds.h"
#include "common/maindialog/RecordControls.h"

namespace qorvel::maindialog {
namespace {
constexpr int kLowestModel = 1000;
constexpr int kHighestModel = 88500;
constexpr std::size_t kModelCharacters = 8;
constexpr std::uint16_t kFirstVersionWithManualMode = 3;
}  // namespace

void FollowModelNumberEdit(platform::ui::Dialog& dialog, bool factoryMode, bool recordCleared) {
    if (!factoryMode) return;
    // Reading stops at the first non-digit, so "1500x" reads 1500 and enables both buttons, while
    // "999" disables them.
    const int model = DecimalOf(dialog.GetDlgItemText(IDC_MODEL_NUMBER), kModelCharacters);
    const bool valid = !recordCleared && model >= kLowestModel && model <= kHighestModel;
    dialog.EnableDlgItem(IDC_SET, valid);
    dialog.EnableDlgItem(IDC_RESTORE, valid);
}

void FollowManualButton(platform::ui::Dialog& dialog, std::uint16_t parameterVersion) {
    dialog.ShowDlgItem(IDC_REMAIN_MANUAL,
                       dialog.IsDlgButtonChecked(IDC_MANUAL_BUTTON) && parameterVersion >= kFirstVersionWithManualMode);
}

}  // namespace qorvel::maindialog
