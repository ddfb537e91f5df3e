/*
 * Runs this module's main parameter dialog. The constructor wires each control notification and
 * system-menu command to a handler. OnInitDialog reads the settings, checks the product version
 * and prepares the edits, lists and factory-only controls before showing the record. Get, set,
 * restore and model change go to an installable transactions object; the identifier, battery and
 * MBAT dialogs go to an installable sub-dialog object, and both are null-checked on each use. Spin
 * steps and edit changes adjust the controls and the document's record in place.
 */
#include "Qorvel10/qvdlg.h"

#include "Qorvel10/CFileClass.h"
#include "Qorvel10/MainDialogTransactions.h"
#include "Qorvel10/ModuleMainDialogHost.h"
#include "Qorvel10/data/MainDialogData.h"
#include "common/maindialog/CAboutDlg.h"
#include "common/maindialog/ControlRules.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/maindialog/OptionsCommand.h"
#include "common/maindialog/RecordControls.h"
#include "common/maindialog/SpinControls.h"
#include "common/maindialog/SubDialogs.h"
#include "common/maindialog/SystemMenu.h"
#include "common/parameters/ParameterHost.h"
#include "common/version/VersionInfo.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>

#include <cstdio>
#include <cstdlib>

#ifndef QORVEL_HELP_URL
// Without a build-time definition the help page address is an empty string.
#define QORVEL_HELP_URL ""
#endif

namespace qorvel10 {

using namespace qorvel::maindialog;
using platform::ui::Notify;

namespace {

// The constructor copies these pointers, so an install call reaches only dialogs created after it.
// Sub-dialogs start out absent.
MainDialogTransactions* installedTransactions = &ModuleMainDialogTransactions();
SubDialogs* installedSubDialogs = nullptr;

// The device type below which a device takes at most 99 shocks per rescue.
constexpr int kFirstUnlimitedShocksType = 4;
// The type passed to SetDefaultParameters; row 8 of the module's type-defaults grid lists 99
// shocks, daylight saving on and SVT 330.
constexpr int kDefaultsType = 8;

}  // namespace

const char* DownloadPageAddress() { return QORVEL_HELP_URL; }

void CQorvelDlg::InstallTransactions(MainDialogTransactions* transactions) { installedTransactions = transactions; }
void CQorvelDlg::InstallSubDialogs(SubDialogs* dialogs) { installedSubDialogs = dialogs; }

CQorvelDlg::CQorvelDlg(platform::ui::Dialog* parent)
    : Dialog(MainDialogTemplate(), parent),
      host_(MainDialogHost()),
      transactions_(installedTransactions),
      subDialogs_(installedSubDialogs),
      versionSource_([](int* major, int* minor) { qorvel::GetProductVersionNumbers(major, minor); }),
      processExit_([](int code) { std::exit(code); }),
      downloadAddress_(DownloadPageAddress()),
      pageOpener_("xdg-open") {
    // Done in the constructor, so the record already holds these defaults when OnInitDialog puts
    // it into the controls.
    theDoc.SetDefaultParameters(kDefaultsType);

    Bind(IDC_GET, Notify::Clicked, [this] { OnGetAedConfiguration(); });
    Bind(IDC_SET, Notify::Clicked, [this] { OnSetAedConfiguration(); });
    Bind(IDC_IDENTIFIERS, Notify::Clicked, [this] { OnUserDefinedIdentifiers(); });
    Bind(IDC_OPTIONS, Notify::Clicked, [this] { OnOptions(); });
    Bind(IDC_SET_BATTERY, Notify::Clicked, [this] { OnSetBattery(); });
    Bind(IDC_RESTORE, Notify::Clicked, [this] { OnRestoreDefaultConfiguration(); });
    Bind(IDC_RUN_MBAT, Notify::Clicked, [this] { OnRunMbat(); });
    Bind(IDC_CHANGE_MODEL, Notify::Clicked, [this] { OnChangeModelNumber(); });
    Bind(IDC_MANUAL_BUTTON, Notify::Clicked, [this] { OnManualButton(); });
    Bind(IDC_MODEL_NUMBER, Notify::EditChange, [this] { OnChangeModelNumberEdit(); });
    Bind(IDC_LCD_CONTRAST, Notify::EditChange, [this] { OnChangeLcdContrast(); });
    Bind(IDC_LCD_CONTRAST, Notify::KillFocus, [this] { OnKillFocusLcdContrast(); });
    Bind(IDC_PROMPT_SET, Notify::SelChange, [this] { OnSelChangePromptSet(); });
    // Each spin passes its own id, with code 0 for up and 1 for down, so one handler serves all
    // five.
    for (int spin : {IDC_MAX_SHOCKS_SPIN, IDC_VFVT_SPIN, IDC_SVT_SPIN, IDC_CPR_TIME_SPIN, IDC_LCD_CONTRAST_SPIN}) {
        Bind(spin, Notify::LineUp, [this, spin] { OnVScroll(0, spin); });
        Bind(spin, Notify::LineDown, [this, spin] { OnVScroll(1, spin); });
    }
    // Each menu entry is bound by its command id, and that same id reaches OnSysCommand.
    for (const SystemMenuEntry& entry : kMainDialogMenu)
        Bind(entry.command, Notify::Clicked, [this, command = entry.command] { OnSysCommand(command); });
}

bool CQorvelDlg::OnInitDialog() {
    auto& parameters = host_.Parameters();
    host_.ReadSettings();
    AddSystemMenuEntries(*this, parameters, kMainDialogMenu);
    CheckProductVersion();

    const bool factory = parameters.IsFactoryMode();
    SetWindowText(parameters.LoadText(factory ? kTextFactoryTitle : kTextTitle));

    // The two read-only rate edits also show words ("No therapy for SVT"); a typing limit here
    // would cut those, and nobody types into them.
    for (int id : {IDC_MAX_SHOCKS, IDC_CPR_TIME, IDC_LCD_CONTRAST}) SetEditLimit(id, 3);
    for (int id : {IDC_MODEL_NUMBER, IDC_SERIAL_NUMBER}) SetEditLimit(id, 8);
    for (int id : {IDC_CONFIG1, IDC_CONFIG2}) SetEditLimit(id, 4);

    // Outside the factory, model and serial can be seen but not typed, and factory-only controls
    // are hidden. The UK CPR box follows the mode in both cases.
    if (!factory) {
        SetEditReadOnly(IDC_MODEL_NUMBER, true);
        SetEditReadOnly(IDC_SERIAL_NUMBER, true);
        for (int id : kFactoryOnlyControls) ShowDlgItem(id, false);
    }
    ShowDlgItem(IDC_UK_CPR, factory);

    for (unsigned text : kSoundLevelTexts) AddString(IDC_SOUND_LEVEL, parameters.LoadText(text));
    SetCurSel(IDC_SOUND_LEVEL, 0);
    for (unsigned text : kStartupPromptTexts) AddString(IDC_STARTUP_PROMPT, parameters.LoadText(text));
    SetCurSel(IDC_STARTUP_PROMPT, 0);
    for (unsigned text : kPromptSetTexts) AddString(IDC_PROMPT_SET, parameters.LoadText(text));
    // -1 leaves the prompt-set list with no selection.
    SetCurSel(IDC_PROMPT_SET, -1);

    // Set stays disabled at start; the module rules list IDC_SET among the controls enabled after
    // a get.
    EnableDlgItem(IDC_SET, false);
    FillCprPromptLists();
    ParametersToControls();
    EnableControlsByCapability(1);
    return true;
}

void CQorvelDlg::CheckProductVersion() {
    int major = 0, minor = 0;
    versionSource_(&major, &minor);
    // Example: version 10.2 passes. A major below 10, or a major or minor above 65535, shows a
    // stop box with both numbers and ends the process with code 1 through the stored exit
    // callback.
    if (major >= 10 && major <= 65535 && minor <= 65535) return;
    auto& parameters = host_.Parameters();
    char where[64];
    std::snprintf(where, sizeof where, "%s %d : ", "qvdlg", 269);
    std::string text = where;
    text += parameters.LoadText(9590);
    text += parameters.LoadText(9591) + std::to_string(major) + parameters.LoadText(9593);
    text += parameters.LoadText(9592) + std::to_string(minor) + parameters.LoadText(9594);
    platform::ui::MessageBox(text, parameters.LoadText(kTextTitle), platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
    processExit_(1);
}

bool CQorvelDlg::SelectComboItemByText(int id, const std::string& text) {
    return qorvel::maindialog::SelectComboItemByText(*this, id, text);
}

// Spins.

void CQorvelDlg::ShowRate(int id, int value) {
    const RateTexts texts = MainDialogRateTexts(host_.Parameters());
    SetDlgItemText(id, id == IDC_SVT_RATE ? SvtText(value, texts) : VfVtText(value, texts));
}

void CQorvelDlg::OnVScroll(int scrollCode, int spinId) {
    if (!HasWindow()) return;
    // The shock range is 3 to 99, and its third field is true from type 4 on, matching
    // kFirstUnlimitedShocksType.
    const SpinSettings settings{.maxShocks = {3, 99, theDoc.GetAedType(0) >= kFirstUnlimitedShocksType},
                          .earlyD4Firmware = theDoc.IsEarlyD4Firmware(),
                          .allowsSvtNotAvailable = host_.Parameters().IdentifiedAed().AllowsSvtNotAvailable() != 0,
                          .rateTexts = MainDialogRateTexts(host_.Parameters()),
                          // Anything but the two words counts as a number here, an empty text too (0).
                          .zeroSvtFollowsVfVt = true};
    StepSpinControl(*this, spinId, scrollCode, settings);
}

// Other handlers.

void CQorvelDlg::OnChangeLcdContrast() {
    const std::string text = GetDlgItemText(IDC_LCD_CONTRAST);
    if (text.empty()) return;
    const int value = DecimalOf(text, 3);
    std::string_view corrected = text;
    // Example: "150" becomes "100", "0" becomes "1" and "55" stays as typed; the edit is rewritten
    // only when the text differs, and the cursor then moves to the end.
    if (value > 100) corrected = "100";
    else if (value <= 0) corrected = "1";
    if (corrected != text) SetDlgItemText(IDC_LCD_CONTRAST, corrected);
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_LCD_CONTRAST))) edit->end(false);
}

void CQorvelDlg::OnKillFocusLcdContrast() {
    // An edit left empty gets 1 back, the same lowest value the change handler enforces.
    if (HasWindow() && GetDlgItemText(IDC_LCD_CONTRAST).empty()) SetDlgItemText(IDC_LCD_CONTRAST, "1");
}

void CQorvelDlg::OnManualButton() { FollowManualButton(*this, theDoc.m_opParms.ParameterVersion()); }

void CQorvelDlg::OnEditChangePromptSet() {
    // Silent runs, a dialog without a window, or no support for feature 100 leave the record
    // untouched.
    if (host_.IsSilent() || !HasWindow() || !host_.Parameters().IsFeatureSupported(100)) return;
    const std::string selected = SelectedComboText(*this, IDC_PROMPT_SET);
    if (selected.empty()) {
        host_.Parameters().ShowMessage(8099, platform::ui::MB_OK, 0);
        return;
    }
    // Any selected text other than the Enhanced one sets the prompt set to 0.
    theDoc.m_opParms.SetCprPromptSet(selected == host_.Parameters().LoadText(kTextEnhanced) ? 1 : 0);
}

void CQorvelDlg::OnSelChangePromptSet() {
    // The record's prompt set is updated first, and only then are the CPR prompt lists refilled
    // and repainted.
    OnEditChangePromptSet();
    FillCprPromptLists();
    if (QWidget* list = GetDlgItem(IDC_CPR_PROMPT)) list->update();
}

void CQorvelDlg::OnChangeModelNumberEdit() {
    FollowModelNumberEdit(*this, host_.Parameters().IsFactoryMode(), m_bRecordCleared != 0);
}

// Each transaction handler does nothing when no transactions object is installed.
void CQorvelDlg::OnGetAedConfiguration() {
    if (transactions_) transactions_->OnGetAedConfiguration(*this);
}
void CQorvelDlg::OnSetAedConfiguration() {
    if (transactions_) transactions_->OnSetAedConfiguration(*this);
}
void CQorvelDlg::OnRestoreDefaultConfiguration() {
    if (transactions_) transactions_->OnRestoreDefaultConfiguration(*this);
}
void CQorvelDlg::OnChangeModelNumber() {
    if (transactions_) transactions_->OnChangeModelNumber(*this);
}

void CQorvelDlg::OnUserDefinedIdentifiers() {
    if (subDialogs_) subDialogs_->RunUserDefinedIdentifiers(host_.Parameters().LoadText(9566), nullptr);
}

void CQorvelDlg::OnOptions() { RunOptions(host_, MainDialogOptionsRouting); }

void CQorvelDlg::OnSetBattery() {
    // The battery and MBAT dialogs open only in factory mode, and only when sub-dialogs were
    // installed.
    if (host_.Parameters().IsFactoryMode() && subDialogs_) subDialogs_->RunBatterySettings(this);
}

void CQorvelDlg::OnRunMbat() {
    if (host_.Parameters().IsFactoryMode() && subDialogs_) subDialogs_->RunMbat(this);
}

void CQorvelDlg::OnSysCommand(int command) {
    if (command == kCommandHelp) {
        OpenDownloadPage(host_.Parameters(), downloadAddress_, pageOpener_);
    } else if ((command & 0xFFF0) == kCommandAbout) {
        CAboutDlg about(host_, MainDialogAboutBox(host_), this);
        about.DoModal();
    }
}

}  // namespace qorvel10
