// The main dialog's controls and the document's record: showing it, reading it back, the CPR
// prompt lists and which controls the device's capabilities enable.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/ModuleMainDialogHost.h"
#include "Qorvel10/data/MainDialogData.h"
#include "Qorvel10/qvdlg.h"
#include "common/parameters/ParameterHost.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

#include <algorithm>
#include <array>

namespace qorvel10 {
namespace {

// Device types that lock every control when the document has thirty-second CPR prompts. Type 8
// locks them in any mode, and type 12 locks them only outside factory mode (see
// EnableControlsByCapability).
constexpr int kTypeThirtySecondLocked = 8;
constexpr int kTypeThirtySecondNormalLocked = 12;
// All bits set. ControlsToParameters writes it when the white-screen box is checked and 0
// otherwise, and ParametersToControls passes it to ShowYesNo along with the record's word.
constexpr std::uint32_t kWhiteScreenOn = 0xFFFFFFFF;

// Index of a text among the texts of a list, compared exactly; -1 when none.
template <std::size_t N>
int ValueOfText(const qorvel::parameters::ParameterHost& host, const std::array<unsigned, N>& texts,
                const std::string& text) {
    // Loads each text in turn from the host and stops at the first exact match, so a text that
    // appears twice resolves to its lower index.
    for (std::size_t i = 0; i < N; ++i)
        if (host.LoadText(texts[i]) == text) return static_cast<int>(i);
    return -1;
}

// The list texts of a prompt set and a startup prompt; empty for a value that has none.
std::string PromptSetText(const qorvel::parameters::ParameterHost& host, std::uint16_t set) {
    // Out-of-range set values give an empty string rather than indexing past the table.
    return set < kPromptSetTexts.size() ? host.LoadText(kPromptSetTexts[set]) : std::string();
}
std::string StartupPromptText(const qorvel::parameters::ParameterHost& host, std::uint16_t prompt) {
    return prompt < kStartupPromptTexts.size() ? host.LoadText(kStartupPromptTexts[prompt]) : std::string();
}

// The CPR prompt value a list text stands for; either length of the prompts counts.
int CprPromptValueOf(const qorvel::parameters::ParameterHost& host, const std::string& text) {
    // Tries values 0 to 4 and, for each, the thirty-second text before the other one; the first
    // match wins. For example, a text equal to either length's text for value 2 returns 2. A text
    // matching no value returns -1, and the caller then keeps the field.
    for (int value = 0; value <= 4; ++value)
        for (bool thirty : {true, false})
            if (host.LoadText(CprPromptTextId(value, thirty)) == text) return value;
    return -1;
}

// The controls that show a field of the record (the model and serial number aside, which only
// the factory writes, by its own rules).
constexpr std::array<int, 28> kRecordControls{
    IDC_MAX_SHOCKS, IDC_CPR_TIME, IDC_LCD_CONTRAST, IDC_CONFIG1, IDC_CONFIG2, IDC_SAME_ENERGY,
    IDC_DAYLIGHT_SAVING, IDC_ELECTRODE_TEST, IDC_PROMPT_SET, IDC_CPR_PROMPT, IDC_STARTUP_PROMPT,
    IDC_ASYSTOLE_PROMPT, IDC_CHECK_BREATHING, IDC_WHITE_SCREEN, IDC_MANUAL_BUTTON, IDC_REMAIN_MANUAL,
    IDC_ENERGY_200_300_300, IDC_ENERGY_200_200_300, IDC_ENERGY_150_200_200, IDC_ENERGY_150_150_200,
    IDC_ENERGY_200_200_200, IDC_VFVT_RATE, IDC_SVT_RATE, IDC_ECG_DURING_CPR, IDC_COMPRESSIONS_ONLY,
    IDC_CPR_FIRST, IDC_UK_CPR, IDC_SOUND_LEVEL};

}  // namespace

// Records each record control's current state in shown_. It runs after the controls are filled so
// that the record's values become the baseline that changed() compares against.
void CQorvelDlg::NoteShownRecord() {
    for (int id : kRecordControls) shown_.Note(*this, id);
}

// Does nothing without a window. Each field is written only when the host supports its capability
// code, so the controls of unsupported capabilities keep whatever they showed before. The snapshot
// is taken at the end.
void CQorvelDlg::ParametersToControls() {
    if (!HasWindow()) return;
    auto& host = host_.Parameters();
    auto has = [&](int code) { return host.IsFeatureSupported(code); };
    const auto& r = theDoc.m_opParms;
    // Selects which text variant shows the CPR prompt, and also gates the sound-level list.
    const bool thirty = theDoc.HasThirtySecondCprPrompts();

    // Model and serial number are shown whatever the capabilities.
    SetDlgItemText(IDC_MODEL_NUMBER, FieldTextOf(r.ModelField()));
    SetDlgItemText(IDC_SERIAL_NUMBER, FieldTextOf(r.SerialField()));
    if (has(312)) SetDlgItemText(IDC_MAX_SHOCKS, std::to_string(r.MaxShocks()));
    if (has(314)) SetDlgItemText(IDC_CPR_TIME, std::to_string(r.CprTime()));
    // A contrast of 0 shows as blank spaces instead of a number. It is read back only if the user
    // edits the field.
    if (has(313)) SetDlgItemText(IDC_LCD_CONTRAST, r.LcdContrast() == 0 ? "  " : std::to_string(r.LcdContrast()));
    if (has(315)) SetDlgItemText(IDC_CONFIG1, HexWordText(r.ConfigWord1()));
    if (has(316)) SetDlgItemText(IDC_CONFIG2, HexWordText(r.ConfigWord2()));

    if (has(308)) ShowYesNo(*this, IDC_SAME_ENERGY, r.SameEnergyAfterConversion());
    if (has(306)) ShowYesNo(*this, IDC_DAYLIGHT_SAVING, r.DaylightSaving());
    if (has(307)) ShowYesNo(*this, IDC_ELECTRODE_TEST, r.ElectrodeTest());

    // A value a list has no entry for selects nothing: reading the list back then keeps it.
    if (has(100)) ShowComboChoice(*this, IDC_PROMPT_SET, PromptSetText(host, r.CprPromptSet()));
    if (has(50)) {
        // A text id of 0 means the value has no text, so no entry gets selected.
        const unsigned text = CprPromptTextId(r.CprPrompt(), thirty);
        ShowComboChoice(*this, IDC_CPR_PROMPT, text ? host.LoadText(text) : std::string());
    }
    if (has(150)) ShowComboChoice(*this, IDC_STARTUP_PROMPT, StartupPromptText(host, r.StartupPrompt()));

    if (has(309)) ShowYesNo(*this, IDC_ASYSTOLE_PROMPT, r.AsystolePrompt());
    // Only the low byte of the check-breathing word decides yes or no.
    if (has(301)) ShowYesNo(*this, IDC_CHECK_BREATHING, r.CheckBreathingPrompt() & 0xFF);
    if (has(305)) ShowYesNo(*this, IDC_WHITE_SCREEN, r.WhiteScreen(), kWhiteScreenOn);

    if (has(304)) {
        // The remain-in-manual box is updated only while the manual button is set; the value 2
        // checks it. With the button off, the box keeps its earlier state.
        if (r.ManualButton() != 0) {
            CheckDlgButton(IDC_MANUAL_BUTTON, true);
            if (has(300)) CheckDlgButton(IDC_REMAIN_MANUAL, r.RemainInManualMode() == 2);
        } else {
            CheckDlgButton(IDC_MANUAL_BUTTON, false);
        }
    }
    if (has(200)) ShowEnergy(*this, kEnergyRadios, r.EnergyProtocol(), r.SecondShockEnergy());
    if (has(310)) ShowRate(IDC_VFVT_RATE, r.VfVtRate());
    if (has(311)) ShowRate(IDC_SVT_RATE, r.SvtRate());
    if (has(303)) ShowYesNo(*this, IDC_ECG_DURING_CPR, r.EcgMonitoringDuringCpr());

    // Without capability 317 all three CPR boxes are cleared, whatever the document holds.
    const bool cprBits = has(317);
    CheckDlgButton(IDC_COMPRESSIONS_ONLY, cprBits && theDoc.GetCompressionsOnlyCpr());
    CheckDlgButton(IDC_CPR_FIRST, cprBits && theDoc.GetCprFirst());
    CheckDlgButton(IDC_UK_CPR, cprBits && theDoc.GetUkCpr());

    // Level 3 selects entry 1 and any other level selects entry 0. ControlsToParameters maps entry
    // 1 back to 3 and entry 0 to 6, so a level of 5 shows as entry 0 but stays 5 unless the user
    // changes the list.
    if (has(302) && thirty) SetCurSel(IDC_SOUND_LEVEL, r.PromptSoundLevel() == 3 ? 1 : 0);
    NoteShownRecord();
}

// Returns at once without a window or when the device is read-only. In factory mode with a model
// change pending, it also returns before any field, model or otherwise, is read back.
void CQorvelDlg::ControlsToParameters() {
    if (!HasWindow()) return;
    auto& host = host_.Parameters();
    auto has = [&](int code) { return host.IsFeatureSupported(code); };
    auto& r = theDoc.m_opParms;

    if (has(qorvel::parameters::kCapabilityReadOnly)) return;
    if (host.IsFactoryMode()) {
        if (m_bModelChangePending) return;
        // Model and serial are cut to 8 characters and written right-aligned on every call in
        // factory mode, with no check against the snapshot.
        WriteRightAligned(r.MutableModelField(), GetDlgItemText(IDC_MODEL_NUMBER).substr(0, 8));
        WriteRightAligned(r.MutableSerialField(), GetDlgItemText(IDC_SERIAL_NUMBER).substr(0, 8));
    }
    // A control the user left as the record showed it keeps the record's value, also one it
    // could not show as it is (a yes/no field of 1, a contrast of 0, a CPR prompt beyond the
    // list); only what the user changed is read back.
    auto changed = [&](int id) { return !shown_.Unchanged(*this, id); };
    auto read = [&](int code, int id) { return has(code) && changed(id); };
    // The parsed value is narrowed to 16 bits before it is stored.
    auto number = [&](int id) { return static_cast<std::uint16_t>(DecimalOf(GetDlgItemText(id), 3)); };
    if (read(312, IDC_MAX_SHOCKS)) r.SetMaxShocks(number(IDC_MAX_SHOCKS));
    if (read(314, IDC_CPR_TIME)) r.SetCprTime(number(IDC_CPR_TIME));
    if (read(313, IDC_LCD_CONTRAST)) r.SetLcdContrast(number(IDC_LCD_CONTRAST));
    if (read(305, IDC_WHITE_SCREEN)) r.SetWhiteScreen(IsDlgButtonChecked(IDC_WHITE_SCREEN) ? kWhiteScreenOn : 0);
    // The manual word is rewritten only when its box changed. Remain-in-manual is forced to 1 when
    // manual is off. When manual is on, it becomes 2 if checked and 1 if not, but only with
    // capability 300; without it the field is left alone.
    if (has(304)) {
        const bool manual = IsDlgButtonChecked(IDC_MANUAL_BUTTON);
        if (changed(IDC_MANUAL_BUTTON)) r.SetManualButtonWord(manual ? kYes : kNo);
        if (changed(IDC_MANUAL_BUTTON) || changed(IDC_REMAIN_MANUAL)) {
            if (!manual) r.SetRemainInManualMode(1);
            else if (has(300)) r.SetRemainInManualMode(IsDlgButtonChecked(IDC_REMAIN_MANUAL) ? 2 : 1);
        }
    }
    if (read(315, IDC_CONFIG1)) r.SetConfigWord1(HexWordOf(GetDlgItemText(IDC_CONFIG1)));
    if (read(316, IDC_CONFIG2)) r.SetConfigWord2(HexWordOf(GetDlgItemText(IDC_CONFIG2)));

    if (read(308, IDC_SAME_ENERGY)) r.SetSameEnergyAfterConversion(YesNoOf(*this, IDC_SAME_ENERGY));
    if (read(306, IDC_DAYLIGHT_SAVING)) r.SetDaylightSaving(YesNoOf(*this, IDC_DAYLIGHT_SAVING));
    if (read(307, IDC_ELECTRODE_TEST)) r.SetElectrodeTest(YesNoOf(*this, IDC_ELECTRODE_TEST));
    if (read(309, IDC_ASYSTOLE_PROMPT)) r.SetAsystolePrompt(YesNoOf(*this, IDC_ASYSTOLE_PROMPT));
    if (read(301, IDC_CHECK_BREATHING)) r.SetCheckBreathingPrompt(YesNoOf(*this, IDC_CHECK_BREATHING));

    // Any changed energy radio triggers a read. The family and second energy start as the record's
    // pair, and they are stored only when ReadEnergy reports success.
    if (has(200) && std::ranges::any_of(kEnergyRadios, [&](const EnergyRadio& radio) { return changed(radio.id); })) {
        // The radio the record showed keeps the record's own pair.
        std::uint16_t family = r.EnergyProtocol(), second = r.SecondShockEnergy();
        if (ReadEnergy(*this, kEnergyRadios, family, second)) {
            r.SetEnergyProtocol(family);
            r.SetSecondShockEnergy(second);
        }
    }
    // The rate texts are loaded once here for SvtValueOf.
    const RateTexts texts = MainDialogRateTexts(host);
    if (read(310, IDC_VFVT_RATE)) r.SetVfVtRate(static_cast<std::uint16_t>(DecimalOf(GetDlgItemText(IDC_VFVT_RATE), 3)));
    if (read(311, IDC_SVT_RATE)) r.SetSvtRate(static_cast<std::uint16_t>(SvtValueOf(GetDlgItemText(IDC_SVT_RATE), texts)));
    // ECG monitoring during CPR is read back only in factory mode, even when it is supported and
    // changed.
    if (read(303, IDC_ECG_DURING_CPR) && host.IsFactoryMode())
        r.SetEcgMonitoringDuringCpr(YesNoOf(*this, IDC_ECG_DURING_CPR));
    // Entry 1 stores 3 and any other selection stores 6.
    if (read(302, IDC_SOUND_LEVEL)) r.SetPromptSoundLevel(GetCurSel(IDC_SOUND_LEVEL) == 1 ? 3 : 6);

    // A list with nothing selected says so and keeps the field.
    if (has(150)) {
        // With no entry selected, the message is shown and the field is kept. A selection whose
        // text matches no known startup prompt also keeps the field.
        if (GetCurSel(IDC_STARTUP_PROMPT) < 0) host.ShowMessage(8107, platform::ui::MB_OK, 0);
        else if (int v = ValueOfText(host, kStartupPromptTexts, SelectedComboText(*this, IDC_STARTUP_PROMPT));
                 v >= 0 && changed(IDC_STARTUP_PROMPT))
            r.SetStartupPrompt(static_cast<std::uint16_t>(v));
    }
    if (has(100)) {
        if (GetCurSel(IDC_PROMPT_SET) < 0) host.ShowMessage(8099, platform::ui::MB_OK, 0);
        else if (changed(IDC_PROMPT_SET))
            r.SetCprPromptSet(SelectedComboText(*this, IDC_PROMPT_SET) == host.LoadText(kTextEnhanced) ? 1 : 0);
    }
    if (has(50)) {
        if (GetCurSel(IDC_CPR_PROMPT) < 0) host.ShowMessage(8106, platform::ui::MB_OK, 0);
        else if (int v = CprPromptValueOf(host, SelectedComboText(*this, IDC_CPR_PROMPT)); v >= 0 && changed(IDC_CPR_PROMPT))
            r.SetCprPrompt(static_cast<std::uint16_t>(v));
    }
    // The CPR bits also need the document to carry its config bits, and the UK flag additionally
    // needs capability 318.
    if (has(317) && theDoc.HasCprConfigBits()) {
        if (changed(IDC_COMPRESSIONS_ONLY)) theDoc.SetCompressionsOnlyCpr(IsDlgButtonChecked(IDC_COMPRESSIONS_ONLY));
        if (changed(IDC_CPR_FIRST)) theDoc.SetCprFirst(IsDlgButtonChecked(IDC_CPR_FIRST));
        if (has(318) && changed(IDC_UK_CPR)) theDoc.SetUkCpr(IsDlgButtonChecked(IDC_UK_CPR));
    }
    // The record now holds what the controls show: a control put back afterwards is a change.
    shown_.NoteChanged(*this);
}

// Rebuilds the prompt-set and CPR-prompt lists from the capabilities. This can rewrite the
// record's CPR prompt when its value is not offered, and it notes both lists in shown_ so the
// rebuilt selection does not count as a change.
void CQorvelDlg::FillCprPromptLists() {
    if (!HasWindow()) return;
    auto& host = host_.Parameters();
    auto has = [&](int code) { return host.IsFeatureSupported(code); };
    auto& r = theDoc.m_opParms;

    if (has(100)) {
        ResetContent(IDC_PROMPT_SET);
        // Standard comes first and enhanced second, each only when its capability is supported.
        if (has(101)) AddString(IDC_PROMPT_SET, host.LoadText(kTextStandard));
        if (has(102)) AddString(IDC_PROMPT_SET, host.LoadText(kTextEnhanced));
        EnableDlgItem(IDC_PROMPT_SET, true);
        ShowComboChoice(*this, IDC_PROMPT_SET, PromptSetText(host, r.CprPromptSet()));
        shown_.Note(*this, IDC_PROMPT_SET);
    } else {
        EnableDlgItem(IDC_PROMPT_SET, false);
    }

    if (!has(50)) {
        EnableDlgItem(IDC_CPR_PROMPT, false);
        return;
    }
    EnableDlgItem(IDC_CPR_PROMPT, true);
    ResetContent(IDC_CPR_PROMPT);
    // The enhanced list checks codes 57 to 61 and the standard list checks 51 to 55, one code per
    // value from 0 to 4.
    const bool enhanced = r.CprPromptSet() == 1 && has(56);
    const int firstCode = enhanced ? 57 : 51;
    int fallback = 0;
    bool anyAdded = false;
    for (int value = 0; value <= 4; ++value) {
        if (!has(firstCode + value)) continue;
        AddString(IDC_CPR_PROMPT, host.LoadText(kCprPromptListTexts[value]));
        // For the standard list, the fallback is the first value added. For enhanced, it is the
        // last value added that is at least 1. For example, standard with 52 and 53 gives fallback
        // 1, while enhanced with 57, 58 and 59 gives 2. If nothing is added, the fallback stays 0.
        if (enhanced ? value >= 1 : !anyAdded) fallback = value;
        anyAdded = true;
    }
    int prompt = r.CprPrompt();
    // Only a prompt from 0 to 4 that the list does not offer is replaced; a prompt above 4 passes
    // through. The value is written back even when it is unchanged.
    if (prompt >= 0 && prompt <= 4 && !has(firstCode + prompt)) prompt = fallback;
    r.SetCprPrompt(static_cast<std::uint16_t>(prompt));

    unsigned text = CprPromptTextId(prompt, theDoc.HasThirtySecondCprPrompts());
    // When the prompt has no text, a fixed text chosen by the prompt set is shown instead.
    if (text == 0) text = r.CprPromptSet() == 1 ? 5225 : 5221;
    // A value beyond the list shows as one of its entries; while the user leaves it, it is kept.
    ShowComboChoice(*this, IDC_CPR_PROMPT, host.LoadText(text));
    shown_.Note(*this, IDC_CPR_PROMPT);
}

// Returns false without a window or when everything is disabled, and true otherwise. The CPR lists
// are refilled in both cases.
bool CQorvelDlg::EnableControlsByCapability(int disableAll) {
    if (!HasWindow()) return false;
    auto& host = host_.Parameters();
    auto has = [&](int code) { return host.IsFeatureSupported(code); };
    const bool factory = host.IsFactoryMode();
    const int type = theDoc.GetAedType(0);
    const bool thirty = theDoc.HasThirtySecondCprPrompts();
    // Type 12 with thirty-second prompts forces the full lockout, but only outside factory mode.
    if (type == kTypeThirtySecondNormalLocked && thirty && !factory) disableAll = 1;

    FillCprPromptLists();

    if (disableAll || has(qorvel::parameters::kCapabilityReadOnly) || (type == kTypeThirtySecondLocked && thirty) ||
        m_bIdentityRefused) {
        for (int id : kDisableAllControls) EnableDlgItem(id, false);
        return false;
    }

    EnableDlgItem(IDC_RESTORE, true);
    EnableDlgItem(IDC_IDENTIFIERS, true);

    if (has(150)) {
        EnableDlgItem(IDC_STARTUP_PROMPT, true);
        ResetContent(IDC_STARTUP_PROMPT);
        // Startup entry i is offered only when capability 151+i is supported, and the record's
        // prompt is then selected and noted.
        for (std::size_t i = 0; i < kStartupPromptTexts.size(); ++i)
            if (has(151 + static_cast<int>(i))) AddString(IDC_STARTUP_PROMPT, host.LoadText(kStartupPromptTexts[i]));
        ShowComboChoice(*this, IDC_STARTUP_PROMPT, StartupPromptText(host, theDoc.m_opParms.StartupPrompt()));
        shown_.Note(*this, IDC_STARTUP_PROMPT);
    } else {
        ResetContent(IDC_STARTUP_PROMPT);
        EnableDlgItem(IDC_STARTUP_PROMPT, false);
    }
    if (has(100)) {
        EnableDlgItem(IDC_PROMPT_SET, true);
    } else {
        ResetContent(IDC_PROMPT_SET);
        EnableDlgItem(IDC_PROMPT_SET, false);
    }
    // A zero id in a row is skipped.
    for (const CapabilityControls& row : kPlainCapabilityControls)
        for (int id : row.ids)
            if (id) EnableDlgItem(id, has(row.code));
    if (has(304)) {
        EnableDlgItem(IDC_MANUAL_BUTTON, true);
        OnManualButton();
    } else {
        EnableDlgItem(IDC_MANUAL_BUTTON, false);
        CheckDlgButton(IDC_MANUAL_BUTTON, false);
        ShowDlgItem(IDC_REMAIN_MANUAL, false);
    }
    if (has(305)) {
        ShowDlgItem(IDC_WHITE_SCREEN, true);
        EnableDlgItem(IDC_WHITE_SCREEN, true);
    } else {
        EnableDlgItem(IDC_WHITE_SCREEN, false);
        CheckDlgButton(IDC_WHITE_SCREEN, false);
    }
    const bool contrast = has(313);
    // Clears the contrast text when the capability is missing, so no stale value stays visible.
    if (!contrast) SetDlgItemText(IDC_LCD_CONTRAST, "");
    EnableDlgItem(IDC_LCD_CONTRAST, contrast);
    EnableDlgItem(IDC_LCD_CONTRAST_SPIN, contrast);
    const bool cprBits = has(317);
    for (int id : {IDC_COMPRESSIONS_ONLY, IDC_CPR_FIRST}) {
        if (!cprBits) CheckDlgButton(id, false);
        EnableDlgItem(id, cprBits);
    }
    // The UK box is enabled or disabled only in factory mode. Elsewhere it keeps the state set
    // before.
    if (factory) EnableDlgItem(IDC_UK_CPR, has(318));

    EnableDlgItem(IDC_SET, true);
    // Repaints the window so the new enable states show.
    if (QWidget* window = Window()) window->update();
    return true;
}

}  // namespace qorvel10
