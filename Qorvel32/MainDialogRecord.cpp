// The main dialog's controls and the document's record: showing it, reading it back, the CPR
// prompt list and which controls the device type enables.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/data/DeviceType.h"
#include "Qorvel32/data/MainDialogData.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/maindialog/MainDialogHost.h"
#include "common/parameters/ParameterHost.h"
#include "platform/text/SameText.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <string>

namespace qorvel32 {
namespace {

using F = OpParmsDoc;
constexpr std::uint16_t kLowVolume = 3;
constexpr std::uint16_t kNormalVolume = 6;
constexpr std::size_t kNumberDigits = 3;
constexpr std::size_t kTextFieldCharacters = 8;

// The yes/no fields and their boxes (the white screen and check breathing are shown apart).
struct YesNoBox {
    int id;
    F::Offset field;
};
constexpr std::array<YesNoBox, 5> kYesNoBoxes{{
    {IDC_SAME_ENERGY, F::kSameEnergyAfterConversion},
    {IDC_DAYLIGHT_SAVING, F::kDaylightSaving},
    {IDC_ELECTRODE_TEST, F::kElectrodeTest},
    {IDC_ASYSTOLE_PROMPT, F::kAsystolePrompt},
    {IDC_ECG_DURING_CPR, F::kEcgMonitoringDuringCpr},
}};

// Boxes and lists whose state ParametersToControls leaves as the record's, to be compared with
// what the user leaves there (with the energy radios).
constexpr std::array<int, 12> kShownChoices{
    IDC_SAME_ENERGY, IDC_DAYLIGHT_SAVING, IDC_ELECTRODE_TEST, IDC_ASYSTOLE_PROMPT, IDC_ECG_DURING_CPR,
    IDC_CHECK_BREATHING, IDC_WHITE_SCREEN, IDC_MANUAL_BUTTON, IDC_REMAIN_MANUAL, IDC_RESCUE_CARD_FORMAT,
    IDC_SOUND_LEVEL, IDC_CPR_PROMPT};

// The entry of a continue-CPR list of `entries` entries that stands for the prompt, -1 for none:
// prompt set 0 lists its prompts by their value; prompt set 1 stores 0 whichever entry is chosen,
// so only 0 has an entry there. A prompt with no entry stays the record's until the user chooses.
int CprPromptEntry(int promptSet, std::uint16_t prompt, int entries) {
    if (promptSet == 1) return prompt == 0 && entries > 0 ? 0 : -1;
    return prompt < entries ? prompt : -1;
}

bool SameFirstCharactersIgnoringCase(std::string_view a, std::string_view b, std::size_t count) {
    return platform::SameTextIgnoringCase(a.substr(0, std::min(count, a.size())), b.substr(0, std::min(count, b.size())));
}

}  // namespace

void CQorvel9xDlg::NoteShownRecord() {
    for (int id : kShownChoices) shown_.Note(*this, id);
    for (const EnergyRadio& radio : kEnergyRadios) shown_.Note(*this, radio.id);
}

void CQorvel9xDlg::NoteRecordRead() { modelAsRead_ = theDoc.ModelNumberAsItStands(); }

bool CQorvel9xDlg::ModelChosen() const { return theDoc.ModelNumberAsItStands() != modelAsRead_; }

void CQorvel9xDlg::ParametersToControls() {
    if (!HasWindow()) return;
    auto& host = host_.Parameters();
    const auto& r = theDoc.m_opParms;
    const int type = theDoc.TypeAsItStands();
    // An edit notes the whole text the record gives it, which its limit may cut.
    auto show = [&](int id, const std::string& text) {
        SetDlgItemText(id, text);
        shown_.NoteText(*this, id, text);
    };

    SetDlgItemText(IDC_MODEL_NUMBER, FieldTextOf(r.ModelField()));
    SetDlgItemText(IDC_SERIAL_NUMBER, FieldTextOf(r.SerialField()));
    show(IDC_MAX_SHOCKS, std::to_string(r.U16(F::kMaxShocks)));
    show(IDC_CPR_TIME, std::to_string(r.U16(F::kCprTime)));
    show(IDC_LCD_CONTRAST, std::to_string(r.U32(F::kLcdContrast)));
    show(IDC_CONFIG1, HexWordText(r.U16(F::kConfigWord1)));
    show(IDC_CONFIG2, HexWordText(r.U16(F::kConfigWord2)));

    for (const YesNoBox& box : kYesNoBoxes) ShowYesNo(*this, box.id, r.U16(box.field));
    ShowYesNo(*this, IDC_CHECK_BREATHING, r.U16(F::kCheckBreathingPrompt) & 0xFF);
    ShowYesNo(*this, IDC_WHITE_SCREEN, r.U32(F::kWhiteScreen), F::kWhiteScreenOn);

    SetCurSel(IDC_RESCUE_CARD_FORMAT, r.U16(F::kVoiceRecording) == kYes ? 1 : 0);
    SetCurSel(IDC_SOUND_LEVEL, r.U16(F::kPromptSoundLevel) == kLowVolume ? 1 : 0);
    SetCurSel(IDC_CPR_PROMPT,
              CprPromptEntry(r.U16(F::kCprPromptSet), r.U16(F::kContinueCprPrompt), GetCount(IDC_CPR_PROMPT)));

    // Where the device keeps no manual button, its byte is no button to show (the box is off).
    if (r.U16(F::kManualButton) != 0 && !theDoc.KeepsNoManualButton(type)) {
        CheckDlgButton(IDC_MANUAL_BUTTON, true);
        CheckDlgButton(IDC_REMAIN_MANUAL, r.U16(F::kRemainInManualMode) == 2);
    } else {
        CheckDlgButton(IDC_MANUAL_BUTTON, false);
    }
    ShowEnergy(*this, kEnergyRadios, r.U16(F::kEnergyProtocol), r.U16(F::kSecondShockEnergy));

    const RateTexts texts = MainDialogRateTexts(host);
    const std::uint16_t vfvt = r.U16(F::kVfVtRate);
    show(IDC_VFVT_RATE, vfvt == 0 ? host.LoadText(kTextVfVtNotAvailable) : std::to_string(vfvt));
    show(IDC_SVT_RATE, SvtText(r.U16(F::kSvtRate), texts));
    NoteShownRecord();
}

void CQorvel9xDlg::ControlsToParameters() {
    if (!HasWindow()) return;
    auto& host = host_.Parameters();
    auto& r = theDoc.m_opParms;
    const int type = theDoc.GetAedType(-1);
    auto changed = [&](int id) { return !shown_.Unchanged(*this, id); };
    // A number edit keeps its value only when its whole text is that number.
    auto number = [&](int id, unsigned message, std::uint32_t fallback) -> std::uint32_t {
        if (auto value = ExactDecimalOf(shown_.Text(*this, id), kNumberDigits)) return static_cast<std::uint32_t>(*value);
        host.ShowMessage(message, platform::ui::MB_OK, 0);
        return fallback;
    };

    if (host.IsFactoryMode()) {
        WriteRightAligned(r.MutableModelField(), GetDlgItemText(IDC_MODEL_NUMBER).substr(0, kTextFieldCharacters));
        WriteRightAligned(r.MutableSerialField(), GetDlgItemText(IDC_SERIAL_NUMBER).substr(0, kTextFieldCharacters));
    }
    r.SetU16(F::kMaxShocks, static_cast<std::uint16_t>(number(IDC_MAX_SHOCKS, 8001, 99)));
    r.SetU16(F::kCprTime, static_cast<std::uint16_t>(number(IDC_CPR_TIME, 8087, 60)));
    r.SetU32(F::kLcdContrast, number(IDC_LCD_CONTRAST, 8092, 40));
    r.SetU16(F::kConfigWord1, HexWordOf(GetDlgItemText(IDC_CONFIG1)));
    r.SetU16(F::kConfigWord2, HexWordOf(GetDlgItemText(IDC_CONFIG2)));

    // A box, radio or list the user left as the record showed it keeps the record's value, also
    // one the control could not show as it is.
    for (const YesNoBox& box : kYesNoBoxes)
        if (changed(box.id)) r.SetU16(box.field, YesNoOf(*this, box.id));
    if (changed(IDC_CHECK_BREATHING)) r.SetU16(F::kCheckBreathingPrompt, YesNoOf(*this, IDC_CHECK_BREATHING));
    if (changed(IDC_WHITE_SCREEN)) r.SetU32(F::kWhiteScreen, IsDlgButtonChecked(IDC_WHITE_SCREEN) ? F::kWhiteScreenOn : 0);

    const bool manual = IsDlgButtonChecked(IDC_MANUAL_BUTTON);
    if (changed(IDC_MANUAL_BUTTON)) r.SetU16(F::kManualButton, manual ? kYes : kNo);
    if (changed(IDC_MANUAL_BUTTON) || changed(IDC_REMAIN_MANUAL))
        r.SetU16(F::kRemainInManualMode, manual && IsDlgButtonChecked(IDC_REMAIN_MANUAL) ? 2 : 1);

    if (!std::ranges::all_of(kEnergyRadios, [&](const EnergyRadio& radio) { return shown_.Unchanged(*this, radio.id); })) {
        std::uint16_t family = 0, second = 0;
        if (ReadEnergy(*this, kEnergyRadios, family, second)) {
            r.SetU16(F::kEnergyProtocol, family);
            r.SetU16(F::kSecondShockEnergy, second);
        }
    }

    const bool laterType = type > 4 && type != 9;
    r.SetU16(F::kVfVtRate, static_cast<std::uint16_t>(number(IDC_VFVT_RATE, laterType ? 8013 : 8101, laterType ? 160 : 180)));
    if (type > 4 && type != 5) {
        const std::string text = shown_.Text(*this, IDC_SVT_RATE);
        const std::string noTherapy = host.LoadText(5132);
        std::optional<int> rate;
        if (SameFirstCharactersIgnoringCase(text, noTherapy, kNumberDigits)) {
            if (text == noTherapy) rate = kSvtNoTherapy;
        } else {
            rate = ExactDecimalOf(text, kNumberDigits);
        }
        if (!rate) {
            host.ShowMessage(8039, platform::ui::MB_OK, 0);
            rate = theDoc.IsEarlyD4Firmware() ? 200 : kSvtNoTherapy;
        }
        r.SetU16(F::kSvtRate, static_cast<std::uint16_t>(*rate));
    }

    if (changed(IDC_RESCUE_CARD_FORMAT)) r.SetU16(F::kVoiceRecording, GetCurSel(IDC_RESCUE_CARD_FORMAT) == 1 ? kYes : kNo);
    if (theDoc.HasThirtySecondCprPrompts() && changed(IDC_SOUND_LEVEL))
        r.SetU16(F::kPromptSoundLevel, GetCurSel(IDC_SOUND_LEVEL) == 1 ? kLowVolume : kNormalVolume);
    // The enhanced set's entries are not stored: its prompt is 0 whatever is chosen.
    if (const int chosen = GetCurSel(IDC_CPR_PROMPT); changed(IDC_CPR_PROMPT) && chosen >= 0)
        r.SetU16(F::kContinueCprPrompt, r.U16(F::kCprPromptSet) == 1 ? 0 : static_cast<std::uint16_t>(chosen));
    // The record now holds what the controls show: a control put back afterwards is a change.
    shown_.NoteChanged(*this);
}

int CQorvel9xDlg::FillCprPromptList(int promptSet, int deviceType) {
    if (!HasWindow()) return 1;
    auto& host = host_.Parameters();
    auto& r = theDoc.m_opParms;
    auto add = [&](const std::array<unsigned, 3>& texts) {
        for (unsigned text : texts) AddString(IDC_CPR_PROMPT, host.LoadText(text));
    };
    auto refuse = [&](unsigned message) {
        host.ShowMessage(message, platform::ui::MB_OK, 0);
        r.SetU16(F::kContinueCprPrompt, 0);
    };
    const bool known = deviceType >= 1 && deviceType <= kLastDeviceType;

    ResetContent(IDC_CPR_PROMPT);
    if (promptSet == 0) {
        if (known) add(theDoc.HasThirtySecondCprPrompts() ? kStandardCprPromptsOptionA : kStandardCprPrompts);
        else host.ShowMessage(8098, platform::ui::MB_OK, 0);
    } else if (promptSet == 1) {
        if (deviceType == 11 || deviceType == 12) add(kEnhancedCprPrompts);
        else if (deviceType == 3 || deviceType == 5 || (deviceType >= 8 && deviceType <= 10)) refuse(8099);
        else refuse(8098);
    } else {
        refuse(8099);
    }
    SetCurSel(IDC_CPR_PROMPT, CprPromptEntry(promptSet, r.U16(F::kContinueCprPrompt), GetCount(IDC_CPR_PROMPT)));
    shown_.Note(*this, IDC_CPR_PROMPT);
    return 1;
}

int CQorvel9xDlg::EnableControlsByDeviceType() {
    if (!HasWindow()) return 1;
    auto& host = host_.Parameters();
    const int type = theDoc.GetAedType(-1);
    const bool optionA = theDoc.HasThirtySecondCprPrompts();

    EnableDlgItem(IDC_RESTORE, true);
    EnableDlgItem(IDC_IDENTIFIERS, true);
    FillCprPromptList(theDoc.m_opParms.U16(F::kCprPromptSet), type);
    if (const auto captions = EnergyCaptionsOfType(type)) {
        SetDlgItemText(IDC_ENERGY_200_300_300, host.LoadText(captions->first));
        SetDlgItemText(IDC_ENERGY_200_200_300, host.LoadText(captions->second));
    }
    // The factory's configuration words are edited only where the record carries them: elsewhere
    // they are neither sent nor compared, so an edit would be lost though the set succeeds.
    const bool configWords = CarriesConfigWords(type, theDoc.ParameterVersion());
    EnableDlgItem(IDC_CONFIG1, configWords);
    EnableDlgItem(IDC_CONFIG2, configWords);
    if (type < 1 || type > kLastDeviceType) {
        host.ShowMessage(8098, platform::ui::MB_OK, 0);
    } else {
        for (const EnablingRow& row : EnablingTable()) {
            const auto cell = static_cast<Enabling>(row.cells[static_cast<std::size_t>(type - 1)]);
            if (cell == Enabling::Leave) continue;
            const bool enable = cell == Enabling::Enable || (cell == Enabling::WithOptionA && optionA) ||
                                (cell == Enabling::WithoutOptionA && !optionA) ||
                                (cell == Enabling::UnlessEarlyH6 && !theDoc.IsEarlyH6Firmware());
            for (int id : row.ids) {
                if (id == 0) continue;
                EnableDlgItem(id, enable);
                if (enable && row.showsWhenEnabled) ShowDlgItem(id, true);
            }
        }
        if (type == kTypeWithDisplayOptions) OnManualButton();
    }
    if (QWidget* window = Window()) window->update();
    return 1;
}

}  // namespace qorvel32
