/*
 * Binds the main dialog's controls to handlers and prepares the controls when the window is
 * created. Most buttons forward to the installed MainDialogCommands and do nothing without them.
 * Spins and the model edit use shared control helpers on the global document theDoc.
 */
#include "Qorvel32/CQorvel9xDlg.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CommandDialogs.h"
#include "Qorvel32/MainDialogCommands.h"
#include "Qorvel32/ModuleMainDialogHost.h"
#include "Qorvel32/ParameterCheck.h"
#include "Qorvel32/data/MainDialogData.h"
#include "common/maindialog/CAboutDlg.h"
#include "common/maindialog/ControlRules.h"
#include "common/maindialog/MainDialogHost.h"
#include "common/maindialog/SpinControls.h"
#include "common/parameters/ParameterHost.h"
#include "platform/ui/MessageBox.h"

namespace qorvel32 {

using platform::ui::Notify;

namespace {

// Set by InstallCommands and copied by each dialog when it is built, so a later install does not
// reach dialogs that already exist.
MainDialogCommands* installedCommands = nullptr;

// A dialog opened before any Get shows the non-programmable model range: everything disabled.
constexpr int kStartType = 9;
// The CPR prompt list shows the standard set of a type that has every entry until the record's
// own type is known.
constexpr int kStartPromptType = 8;

constexpr const char* kIdentifiersCaption = "User Defined Identifiers";

}  // namespace

void CQorvel9xDlg::InstallCommands(MainDialogCommands* commands) { installedCommands = commands; }

CQorvel9xDlg::CQorvel9xDlg(platform::ui::Dialog* parent)
    : Dialog(MainDialogTemplate(), parent), host_(MainDialogHost()), commands_(installedCommands) {
    // Building the dialog resets the shared record to type 9's defaults. NoteRecordRead must
    // follow that reset, so the model it notes is the default record's.
    theDoc.SetDefaultParameters(kStartType);
    NoteRecordRead();

    Bind(IDC_PASSWORD, Notify::Clicked, [this] { OnPassword(); });
    Bind(IDC_GET, Notify::Clicked, [this] { OnGetAedConfiguration(); });
    Bind(IDC_SET, Notify::Clicked, [this] { OnSetAedConfiguration(); });
    Bind(IDC_IDENTIFIERS, Notify::Clicked, [this] { OnUserDefinedIdentifiers(); });
    Bind(IDC_OPTIONS, Notify::Clicked, [this] { OnOptions(); });
    Bind(IDC_SET_BATTERY, Notify::Clicked, [this] { OnSetBattery(); });
    Bind(IDC_RESTORE, Notify::Clicked, [this] { OnRestoreDefaultConfiguration(); });
    Bind(IDC_RUN_MBAT, Notify::Clicked, [this] { OnRunMbat(); });
    Bind(IDC_CALIBRATION, Notify::Clicked, [this] { OnCalibration(); });
    Bind(IDC_MODEL_NUMBER, Notify::EditChange, [this] { OnChangeModelNumberEdit(); });
    Bind(IDC_MANUAL_BUTTON, Notify::Clicked, [this] { OnManualButton(); });
    // Each spin gets both directions, with LineUp as scroll code 0 and LineDown as 1. The spin's
    // id is passed along so that one handler serves all five spins.
    for (int spin : {IDC_MAX_SHOCKS_SPIN, IDC_SVT_SPIN, IDC_VFVT_SPIN, IDC_CPR_TIME_SPIN, IDC_LCD_CONTRAST_SPIN}) {
        Bind(spin, Notify::LineUp, [this, spin] { OnVScroll(0, spin); });
        Bind(spin, Notify::LineDown, [this, spin] { OnVScroll(1, spin); });
    }
    // Every system-menu entry is bound, but OnSysCommand acts only on the About command.
    for (const SystemMenuEntry& entry : kMainDialogMenu)
        Bind(entry.command, Notify::Clicked, [this, command = entry.command] { OnSysCommand(command); });
}

bool CQorvel9xDlg::OnInitDialog() {
    auto& parameters = host_.Parameters();
    AddSystemMenuEntries(*this, parameters, kMainDialogMenu);
    const bool factory = parameters.IsFactoryMode();
    SetWindowText(parameters.LoadText(factory ? kTextFactoryTitle : kTextTitle));

    // The two read-only rate edits also show words ("No therapy for SVT"); a typing limit here
    // would cut those, and nobody types into them.
    for (int id : {IDC_MAX_SHOCKS, IDC_CPR_TIME, IDC_LCD_CONTRAST}) SetEditLimit(id, 3);
    // The limits are character counts: three for the numeric edits, eight for model and serial,
    // and four for the two configuration words.
    for (int id : {IDC_MODEL_NUMBER, IDC_SERIAL_NUMBER}) SetEditLimit(id, 8);
    for (int id : {IDC_CONFIG1, IDC_CONFIG2}) SetEditLimit(id, 4);

    // Outside factory mode the identity edits become read-only and the factory-only controls are
    // hidden. In factory mode they stay editable and visible.
    if (!factory) {
        SetEditReadOnly(IDC_MODEL_NUMBER, true);
        SetEditReadOnly(IDC_SERIAL_NUMBER, true);
        for (int id : kFactoryOnlyControls) ShowDlgItem(id, false);
    }

    // The prompt list starts on set 0 of type 8, which has every entry, until a record of known
    // type fills it.
    FillCprPromptList(0, kStartPromptType);
    for (unsigned text : kRescueCardTexts) AddString(IDC_RESCUE_CARD_FORMAT, parameters.LoadText(text));
    for (unsigned text : kSoundLevelTexts) AddString(IDC_SOUND_LEVEL, parameters.LoadText(text));
    SetCurSel(IDC_SOUND_LEVEL, 0);

    // Set, Restore and the max-shocks spin start disabled, before the record's values and the
    // type-based enabling are applied.
    for (int id : {IDC_SET, IDC_RESTORE, IDC_MAX_SHOCKS_SPIN}) EnableDlgItem(id, false);

    ParametersToControls();
    EnableControlsByDeviceType();
    return true;
}

// Delegates to the module's check on theDoc, which needs no window, so the automation runner can
// use it.
int CQorvel9xDlg::ValidateParameters() { return qorvel32::ValidateParameters(theDoc); }

// Spins.

void CQorvel9xDlg::OnVScroll(int scrollCode, int spinId) {
    // Without a window, as under automation, a spin step does nothing.
    if (!HasWindow()) return;
    // The settings are rebuilt on every step, so the max-shocks range and the firmware test follow
    // theDoc as it stands at that moment.
    const SpinSettings settings{.maxShocks = MaxShocksRangeOfType(theDoc.GetAedType(-1)),
                                .earlyD4Firmware = theDoc.IsEarlyD4Firmware(),
                                .allowsSvtNotAvailable = false,
                                // A step below 160 is taken and then shown as 160.
                                .clampsSvtStepBelowLowest = true,
                                .rateTexts = MainDialogRateTexts(host_.Parameters()),
                                .zeroSvtFollowsVfVt = false};
    StepSpinControl(*this, spinId, scrollCode, settings);
}

// Buttons.

void CQorvel9xDlg::OnPassword() {
    // The confirmation appears only when commands are installed and the password dialog returned
    // IDOK.
    if (commands_ && commands_->RunChangePassword(this) == platform::ui::IDOK)
        host_.Parameters().ShowMessage(kMsgPasswordChanged, platform::ui::MB_ICONINFORMATION, 0);
}

// Get, Set and Restore pass the dialog itself to the installed commands.
void CQorvel9xDlg::OnGetAedConfiguration() {
    if (commands_) commands_->OnGetAedConfiguration(*this);
}
void CQorvel9xDlg::OnSetAedConfiguration() {
    if (commands_) commands_->OnSetAedConfiguration(*this);
}
void CQorvel9xDlg::OnRestoreDefaultConfiguration() {
    if (commands_) commands_->OnRestoreDefaultConfiguration(*this);
}

// The sheet stands on its own over the main dialog: no parent, its first page shown.
void CQorvel9xDlg::OnUserDefinedIdentifiers() { RunIdentifierSheet(kIdentifiersCaption); }

void CQorvel9xDlg::OnOptions() { RunOptions(host_, MainDialogOptionsRouting, true); }

void CQorvel9xDlg::OnSetBattery() {
    if (commands_) commands_->RunBatterySettings(this);
}
void CQorvel9xDlg::OnRunMbat() {
    if (commands_) commands_->RunMbat(this);
}
void CQorvel9xDlg::OnCalibration() {
    if (commands_) commands_->RunCalibration(this, kCalibrationStart);
}

void CQorvel9xDlg::OnChangeModelNumberEdit() {
    // Passes factory mode, and whether a get left the record cleared, to the shared model-edit
    // rule.
    FollowModelNumberEdit(*this, host_.Parameters().IsFactoryMode(), m_bRecordCleared != 0);
}

void CQorvel9xDlg::OnManualButton() { FollowManualButton(*this, theDoc.ParameterVersion()); }

void CQorvel9xDlg::OnSysCommand(int command) {
    // The low four bits are masked off before the comparison, so any variant of the About command
    // opens the box.
    if ((command & 0xFFF0) != kCommandAbout) return;
    CAboutDlg about(host_, MainDialogAboutBox(host_.Parameters()), this);
    about.DoModal();
}

}  // namespace qorvel32
