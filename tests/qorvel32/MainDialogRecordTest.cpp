// This module's main dialog and the document's record: reading the edits back, the round trip
// of a record through the controls, the CPR prompt list of each prompt set, and which controls
// each device type enables.
#include "tests/qorvel32/MainDialogFixture.h"

#include "common/maindialog/MainDialogIds.h"

#include <array>
#include <functional>
#include <optional>
#include <set>

namespace {

using namespace qorvel::maindialog;
using qorvel32::CQorvel9xDlg;
using qorvel32::IDC_RESCUE_CARD_FORMAT;
using qorvel32::theApp;
using qorvel32::theDoc;
using F = qorvel32::OpParmsDoc;

class Qorvel32DialogRecord : public qvtest::Qorvel32DialogFixture {
protected:
    // A dialog showing the type's defaults as a Get leaves it.
    std::unique_ptr<CQorvel9xDlg> OpenShowing(int type) {
        // Order: window, then the type's defaults in the record, then controls filled from the
        // record, then enabling by type. Tests then write edits and call ControlsToParameters
        // against that state.
        auto dialog = Open();
        LoadDefaults(type);
        dialog->ParametersToControls();
        dialog->EnableControlsByDeviceType();
        return dialog;
    }
};

// The exact texts ControlsToParameters shows when a read is rejected. Each names the valid range
// and the value written instead; for example, max shocks outside 3-99 becomes 99.
const char* const kMaxShocksMessage =
    "Error Code 1\n\nInvalid number of Maximum Shocks.\nEnter a value between 3-99.\nThe Maximum Shocks Per Rescue "
    "is now being set to the maximum - 99.";
const char* const kCprTimeMessage =
    "Error Code 87\n\nInvalid CPR Time.\nEnter a value between 60-180 seconds.\nThe value is now being set to the "
    "default value of 60 seconds. ";
const char* const kContrastMessage =
    "Error Code 92\n\nInvalid LCD Contrast.\nEnter a value between 1-100.\nThe value is now being set to the default "
    "value of 40%. ";
// Two VF/VT texts differing only in the fallback rate. In the cases below, type 8 falls back to
// 160, types 9 and 4 to 180.
const char* const kVfVt160Message =
    "Error Code 13\n\nInvalid VF/VT Rate.\nEnter a value between 120-240.\nThe VF/VT Rate is now being set to the "
    "default rate of 160.  ";
const char* const kVfVt180Message =
    "Error Code 101\n\nInvalid VF/VT Rate.\nEnter a value between 120-240.\nThe VF/VT Rate is now being set to the "
    "default rate of 180.  ";
const char* const kSvtMessage =
    "Error Code 39\n\nInvalid SVT Rate.\nChange to a value between 160-300 or No therapy for SVT.\nThe SVT Rate is "
    "now being set to the default rate of No therapy for SVT.";

// One edit case: device type, an optional code-version override, the edit and its text, the record
// field read back with its expected value, and the expected message or none.
struct TextCase {
    int type;
    const char* codeVersion;  // null: the type's own
    int edit;
    const char* text;
    F::Offset field;
    std::uint32_t value;
    const char* message;  // null: none
};

// A number edit keeps its value only when its whole text is that number in decimal.
TEST_F(Qorvel32DialogRecord, EditsAreReadOnlyWhenTheyHoldExactlyANumber) {
    // Leading zeros, a trailing space, a sign, letters and the empty text are all rejected; for
    // example, "07" in max shocks gives 99 and Error Code 1. The SVT edit also takes the exact
    // text "No therapy for SVT", stored as 330, in that capitalisation only.
    const TextCase cases[] = {
        {8, nullptr, IDC_MAX_SHOCKS, "7", F::kMaxShocks, 7, nullptr},
        {8, nullptr, IDC_MAX_SHOCKS, "07", F::kMaxShocks, 99, kMaxShocksMessage},
        {8, nullptr, IDC_MAX_SHOCKS, "7 ", F::kMaxShocks, 99, kMaxShocksMessage},
        {8, nullptr, IDC_MAX_SHOCKS, "-5", F::kMaxShocks, 99, kMaxShocksMessage},
        {8, nullptr, IDC_MAX_SHOCKS, "abc", F::kMaxShocks, 99, kMaxShocksMessage},
        {8, nullptr, IDC_MAX_SHOCKS, "", F::kMaxShocks, 99, kMaxShocksMessage},
        {8, nullptr, IDC_CPR_TIME, "120", F::kCprTime, 120, nullptr},
        {8, nullptr, IDC_CPR_TIME, "07", F::kCprTime, 60, kCprTimeMessage},
        {10, nullptr, IDC_LCD_CONTRAST, "55", F::kLcdContrast, 55, nullptr},
        {10, nullptr, IDC_LCD_CONTRAST, "abc", F::kLcdContrast, 40, kContrastMessage},
        {8, nullptr, IDC_VFVT_RATE, "200", F::kVfVtRate, 200, nullptr},
        {8, nullptr, IDC_VFVT_RATE, "abc", F::kVfVtRate, 160, kVfVt160Message},
        {9, nullptr, IDC_VFVT_RATE, "abc", F::kVfVtRate, 180, kVfVt180Message},
        {4, nullptr, IDC_VFVT_RATE, "07", F::kVfVtRate, 180, kVfVt180Message},
        {8, nullptr, IDC_VFVT_RATE, "Not Available", F::kVfVtRate, 160, kVfVt160Message},
        {8, nullptr, IDC_SVT_RATE, "210", F::kSvtRate, 210, nullptr},
        {8, nullptr, IDC_SVT_RATE, "No therapy for SVT", F::kSvtRate, 330, nullptr},
        {8, nullptr, IDC_SVT_RATE, "no therapy for svt", F::kSvtRate, 330, kSvtMessage},
        {6, "D4.02", IDC_SVT_RATE, "NO THERAPY FOR SVT", F::kSvtRate, 200, kSvtMessage},
        {8, nullptr, IDC_SVT_RATE, "Not Available", F::kSvtRate, 330, kSvtMessage},
        {8, nullptr, IDC_SVT_RATE, "-5", F::kSvtRate, 330, kSvtMessage},
        {8, nullptr, IDC_SVT_RATE, "No", F::kSvtRate, 330, kSvtMessage},
    };
    for (const TextCase& c : cases) {
        auto dialog = OpenShowing(c.type);
        // The override is applied after OpenShowing, so it affects only the read-back, not how the
        // dialog was filled or enabled.
        if (c.codeVersion) theDoc.m_codeVersionText = c.codeVersion;
        dialog->SetDlgItemText(c.edit, c.text);
        recorder.Clear();
        dialog->ControlsToParameters();
        // LCD contrast is a 32-bit field in the record; every other field here is a 16-bit word.
        const std::uint32_t read = c.field == F::kLcdContrast ? Long(c.field) : Word(c.field);
        EXPECT_EQ(read, c.value) << "type " << c.type << " '" << c.text << "'";
        // A rejected read shows exactly one box with the expected text; an accepted read shows
        // none.
        if (c.message) EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.message}) << "'" << c.text << "'";
        else EXPECT_TRUE(recorder.Boxes().empty()) << "'" << c.text << "'";
        // Each case gets its own window, so no control state carries into the next row.
        dialog->DestroyWindow();
    }
}

// The early types with no SVT setting (and type 5) do not read the SVT edit at all.
TEST_F(Qorvel32DialogRecord, TheSvtEditIsReadOnTheLaterTypesOnly) {
    for (int type : {1, 2, 3, 4, 5, 6, 9, 12}) {
        auto dialog = OpenShowing(type);
        SetWord(F::kSvtRate, 123);
        dialog->SetDlgItemText(IDC_SVT_RATE, "abc");
        recorder.Clear();
        dialog->ControlsToParameters();
        // Among these types only 6, 9 and 12 read the edit, storing 330 and showing one box; for 1
        // to 5 the planted 123 survives the invalid "abc".
        const bool read = type > 4 && type != 5;
        EXPECT_EQ(Word(F::kSvtRate), read ? 330 : 123) << type;
        EXPECT_EQ(recorder.Boxes().size(), read ? 1u : 0u) << type;
        dialog->DestroyWindow();
    }
}

// Only factory mode reads the model and serial edits, left-padding each with '0' to eight
// characters: 34350 becomes 00034350, A12 becomes 00000A12. In normal mode the whole record,
// including the earlier 34351, must equal its copy.
TEST_F(Qorvel32DialogRecord, TheFactoryStoresModelAndSerialRightAligned) {
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = OpenShowing(9);
        theDoc.m_opParms.WriteModelText("34351");
        const auto before = theDoc.m_opParms;
        dialog->SetDlgItemText(IDC_MODEL_NUMBER, "34350");
        dialog->SetDlgItemText(IDC_SERIAL_NUMBER, "A12");
        dialog->ControlsToParameters();
        const std::string model(theDoc.m_opParms.ModelField().begin(), theDoc.m_opParms.ModelField().end());
        const std::string serial(theDoc.m_opParms.SerialField().begin(), theDoc.m_opParms.SerialField().end());
        if (factory) {
            EXPECT_EQ(model, "00034350");
            EXPECT_EQ(serial, "00000A12");
        } else {
            EXPECT_EQ(theDoc.m_opParms, before) << "normal mode reads neither back";
        }
        dialog->DestroyWindow();
    }
}

// Every device type's defaults, with and without the 30-second prompts, and a record of values
// no control can show (a continue-CPR prompt of 3 among them): showing the record and reading
// the untouched controls back leaves it as it was, without a message.
TEST_F(Qorvel32DialogRecord, ARecordRoundTripsUnchanged) {
    // Values no control offers, such as prompt 3 in a three-entry list, check-breathing 0x01FF and
    // white screen 1 in its 32-bit field. An untouched control must leave each as it was.
    auto odd = [] {
        SetWord(F::kContinueCprPrompt, 3);
        SetWord(F::kVoiceRecording, 7);
        SetWord(F::kSameEnergyAfterConversion, 7);
        SetWord(F::kDaylightSaving, 1);
        SetWord(F::kElectrodeTest, 254);
        SetWord(F::kAsystolePrompt, 9);
        SetWord(F::kEcgMonitoringDuringCpr, 2);
        SetWord(F::kCheckBreathingPrompt, 0x01FF);
        SetLong(F::kWhiteScreen, 1);
        SetWord(F::kManualButton, 7);
        SetWord(F::kRemainInManualMode, 3);
        SetWord(F::kEnergyProtocol, 1);
        SetWord(F::kSecondShockEnergy, 250);
        SetWord(F::kPromptSoundLevel, 5);
        SetWord(F::kConfigWord1, 0xBEEF);
        SetWord(F::kConfigWord2, 0x0012);
        SetWord(F::kSelfTestTime, 40);
        SetWord(F::kInitialPrompt, 2);
    };
    // 12 types, option A off and on, defaults plain or odd: 48 round trips, each compared over the
    // whole record and required to raise no box.
    for (int type = 1; type <= 12; ++type) {
        for (bool optionA : {false, true}) {
            for (bool unshowable : {false, true}) {
                // Option A goes into the document's identity block before the window opens, so it
                // is in place for the fill and the enabling.
                SetOptionA(optionA);
                auto dialog = Open();
                LoadDefaults(type);
                if (unshowable) odd();
                const auto before = theDoc.m_opParms;
                recorder.Clear();
                dialog->ParametersToControls();
                dialog->EnableControlsByDeviceType();
                dialog->ControlsToParameters();
                EXPECT_EQ(theDoc.m_opParms, before) << "type " << type << " option A " << optionA << " odd " << unshowable;
                EXPECT_TRUE(recorder.Boxes().empty()) << "type " << type;
                dialog->DestroyWindow();
            }
        }
    }
}

// A value no control could show is replaced once the user sets its control, by the control.
TEST_F(Qorvel32DialogRecord, WhatTheUserSetsIsWrittenOverAnUnshowableValue) {
    struct Case {
        const char* name;
        std::function<void()> odd;
        std::function<void(CQorvel9xDlg&)> user;
        F::Offset field;
        std::uint32_t value;
    };
    // Each row plants an odd value, changes one control, and expects the control's own stored
    // value. A checked box stores 255 in a word and 0xFFFFFFFF in the white-screen long; voice
    // entry 1 stores 255; remain-manual stores 2.
    const Case cases[] = {
        {"CPR prompt", [] { SetWord(F::kContinueCprPrompt, 3); }, [](CQorvel9xDlg& d) { d.SetCurSel(IDC_CPR_PROMPT, 2); },
         F::kContinueCprPrompt, 2},
        // "No Sound" is no stand-in for a prompt the list cannot show: choosing it stores 0.
        {"CPR prompt, no sound", [] { SetWord(F::kContinueCprPrompt, 3); },
         [](CQorvel9xDlg& d) {
             // Prompt 3 selects no entry, so choosing entry 0 is a real change from the list's
             // point of view.
             EXPECT_EQ(d.GetCurSel(IDC_CPR_PROMPT), -1);
             d.SetCurSel(IDC_CPR_PROMPT, 0);
         },
         F::kContinueCprPrompt, 0},
        {"voice", [] { SetWord(F::kVoiceRecording, 7); },
         [](CQorvel9xDlg& d) { d.SetCurSel(IDC_RESCUE_CARD_FORMAT, 1); }, F::kVoiceRecording, 255},
        {"box", [] { SetWord(F::kDaylightSaving, 7); }, [](CQorvel9xDlg& d) { d.CheckDlgButton(IDC_DAYLIGHT_SAVING, true); },
         F::kDaylightSaving, 255},
        {"white screen", [] { SetLong(F::kWhiteScreen, 1); },
         [](CQorvel9xDlg& d) { d.CheckDlgButton(IDC_WHITE_SCREEN, true); }, F::kWhiteScreen, 0xFFFFFFFF},
        {"energy", [] { SetWord(F::kSecondShockEnergy, 250); },
         [](CQorvel9xDlg& d) { d.CheckDlgButton(IDC_ENERGY_150_150_200, true); }, F::kEnergyProtocol, 1},
        {"manual mode", [] { SetWord(F::kRemainInManualMode, 3); },
         [](CQorvel9xDlg& d) { d.CheckDlgButton(IDC_REMAIN_MANUAL, true); }, F::kRemainInManualMode, 2},
    };
    for (const Case& c : cases) {
        auto dialog = Open();
        // The voice row runs on type 1, whose rescue-card list is enabled; the others run on type
        // 10.
        LoadDefaults(c.name == std::string("voice") ? 1 : 10);
        c.odd();
        dialog->ParametersToControls();
        dialog->EnableControlsByDeviceType();
        c.user(*dialog);
        dialog->ControlsToParameters();
        const std::uint32_t read = c.field == F::kWhiteScreen ? Long(c.field) : Word(c.field);
        EXPECT_EQ(read, c.value) << c.name;
        dialog->DestroyWindow();
    }
}

// A number longer than its edit takes reads back as the whole number, as the record gave it.
TEST_F(Qorvel32DialogRecord, ANumberTheEditCutsIsCheckedWhole) {
    auto dialog = Open();
    LoadDefaults(8);
    SetWord(F::kMaxShocks, 1000);
    dialog->ParametersToControls();
    // The edit holds three characters and shows "100", yet the read-back judges the record's 1000:
    // it resets to 99 and shows the max-shocks text once.
    ASSERT_EQ(dialog->GetDlgItemText(IDC_MAX_SHOCKS), "100");
    recorder.Clear();
    dialog->ControlsToParameters();
    EXPECT_EQ(Word(F::kMaxShocks), 99);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kMaxShocksMessage});
    dialog->DestroyWindow();
}

// On prompt set 1 the list's choice is not stored: the prompt is 0 whatever was chosen.
TEST_F(Qorvel32DialogRecord, TheEnhancedSetsChoiceIsStoredAsNone) {
    auto dialog = Open();
    LoadDefaults(11);
    SetWord(F::kCprPromptSet, 1);
    SetWord(F::kContinueCprPrompt, 2);
    dialog->ParametersToControls();
    dialog->EnableControlsByDeviceType();
    // With no user selection the planted 2 is kept; only selecting an entry writes 0.
    dialog->ControlsToParameters();
    EXPECT_EQ(Word(F::kContinueCprPrompt), 2) << "untouched, the record's value stays";
    dialog->SetCurSel(IDC_CPR_PROMPT, 1);
    dialog->ControlsToParameters();
    EXPECT_EQ(Word(F::kContinueCprPrompt), 0);
    dialog->DestroyWindow();
}

// One list fill: prompt set, device type, option A, the stored prompt before, the entries and
// selection expected, the message or none, and the stored prompt after.
struct PromptCase {
    int set;
    int type;
    bool optionA;
    std::uint16_t prompt;
    std::vector<std::string> entries;
    int selection;
    const char* message;
    std::uint16_t promptAfter;
};

TEST_F(Qorvel32DialogRecord, FillCprPromptListByPromptSetAndType) {
    const std::vector<std::string> fifteen{"No Sound", "Continue CPR prompt every 15 seconds", "Beep every 15 seconds"};
    const std::vector<std::string> thirty{"No Sound", "Continue CPR prompt every 30 seconds", "Beep every 30 seconds"};
    const std::vector<std::string> enhanced{"No Sound", "Metronome", "Press"};
    const char* const notSupported = "Error Code 98\n\nAED Model not supported.";
    const char* const noSet = "Error Code 99\n\nCPR Prompt Set not supported. ";
    // Set 0 gives the 15-second list, or the 30-second one with option A; set 1 gives the enhanced
    // list on 11 and 12. Types 0 and 13 show Error Code 98, and a set the type lacks shows 99.
    // Set-0 failures keep the prompt; set-1 and set-2 failures clear it to 0.
    std::vector<PromptCase> cases{
        {0, 8, false, 2, fifteen, 2, nullptr, 2},
        {0, 1, false, 1, fifteen, 1, nullptr, 1},
        {0, 12, true, 1, thirty, 1, nullptr, 1},
        {0, 8, false, 0, fifteen, 0, nullptr, 0},
        // A prompt the list has no entry for is shown by none, and kept.
        {0, 8, false, 3, fifteen, -1, nullptr, 3},
        {0, 10, true, 7, thirty, -1, nullptr, 7},
        {0, 0, false, 1, {}, -1, notSupported, 1},
        {0, 13, false, 1, {}, -1, notSupported, 1},
        // This set stores 0 whichever entry is chosen: only 0 is shown.
        {1, 11, false, 0, enhanced, 0, nullptr, 0},
        {1, 11, false, 2, enhanced, -1, nullptr, 2},
        {1, 12, true, 1, enhanced, -1, nullptr, 1},
        {2, 11, false, 2, {}, -1, noSet, 0},
    };
    // Set 1 on these types is refused with Error Code 99; the next loop's types get Error Code 98
    // instead.
    for (int type : {3, 5, 8, 9, 10}) cases.push_back({1, type, false, 2, {}, -1, noSet, 0});
    for (int type : {1, 2, 4, 6, 7, 0}) cases.push_back({1, type, false, 2, {}, -1, notSupported, 0});
    // One dialog serves every case, so each fill must replace the previous list entirely.
    auto dialog = Open();
    for (const PromptCase& c : cases) {
        SetOptionA(c.optionA);
        SetWord(F::kContinueCprPrompt, c.prompt);
        recorder.Clear();
        // The fill returns 1 in every case, the refused ones included; failure shows only in the
        // list, the message and the stored prompt.
        EXPECT_EQ(dialog->FillCprPromptList(c.set, c.type), 1);
        std::vector<std::string> entries;
        for (int i = 0; i < dialog->GetCount(IDC_CPR_PROMPT); ++i) entries.push_back(dialog->GetLBText(IDC_CPR_PROMPT, i));
        const std::string where = "set " + std::to_string(c.set) + " type " + std::to_string(c.type);
        EXPECT_EQ(entries, c.entries) << where;
        EXPECT_EQ(dialog->GetCurSel(IDC_CPR_PROMPT), c.selection) << where;
        if (c.message) EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.message}) << where;
        else EXPECT_TRUE(recorder.Boxes().empty()) << where;
        EXPECT_EQ(Word(F::kContinueCprPrompt), c.promptAfter) << where;
    }
    dialog->DestroyWindow();
}

// The controls each device type enables, written per control as the set of types that enable
// it; a type that leaves a control alone is checked against both states it may have had.
struct Expectation {
    std::vector<int> ids;
    std::function<std::optional<bool>(int type, bool optionA, bool earlyH6)> enabled;  // empty: left alone
};

// True when type is one of the listed types.
bool In(int type, std::initializer_list<int> types) { return std::ranges::find(types, type) != types.end(); }

const std::vector<Expectation>& Expectations() {
    // Read per row. VF/VT, SVT and the three 150/200 energy radios are enabled on 6-8 and 10-12.
    // Sound level is on 11 and 12, plus 8 and 10 with option A. The manual button is enabled on
    // type 10 unless its code is the early H6.
    static const std::vector<Expectation> expectations{
        {{IDC_VFVT_RATE, IDC_VFVT_SPIN, IDC_SVT_RATE, IDC_SVT_SPIN, IDC_ENERGY_150_200_200, IDC_ENERGY_150_150_200,
          IDC_ENERGY_200_200_200},
         [](int t, bool, bool) { return In(t, {6, 7, 8, 10, 11, 12}); }},
        {{IDC_ENERGY_200_300_300, IDC_ENERGY_200_200_300, IDC_MAX_SHOCKS, IDC_MAX_SHOCKS_SPIN, IDC_DAYLIGHT_SAVING,
          IDC_ELECTRODE_TEST, IDC_SAME_ENERGY, IDC_CPR_TIME, IDC_CPR_TIME_SPIN, IDC_CPR_PROMPT},
         [](int t, bool, bool) { return t != 9; }},
        {{IDC_SET},
         [](int t, bool, bool) -> std::optional<bool> {
             // Types 3 and 5 leave Set as it was; type 9 disables it; every other type enables it.
             if (t == 3 || t == 5) return std::nullopt;
             return t != 9;
         }},
        {{IDC_ASYSTOLE_PROMPT}, [](int t, bool, bool) { return In(t, {1, 2, 3, 5}); }},
        {{IDC_RESCUE_CARD_FORMAT}, [](int t, bool, bool) { return In(t, {1, 2, 4, 6, 7}); }},
        {{IDC_SOUND_LEVEL}, [](int t, bool a, bool) { return In(t, {11, 12}) || (a && In(t, {8, 10})); }},
        {{IDC_ECG_DURING_CPR}, [](int t, bool a, bool) { return t == 6 || (!a && In(t, {8, 10})); }},
        {{IDC_CHECK_BREATHING}, [](int t, bool a, bool) { return !a && In(t, {8, 10}); }},
        {{IDC_WHITE_SCREEN, IDC_LCD_CONTRAST, IDC_LCD_CONTRAST_SPIN, IDC_REMAIN_MANUAL},
         [](int t, bool, bool) { return t == 10; }},
        {{IDC_MANUAL_BUTTON}, [](int t, bool, bool h) { return t == 10 && !h; }},
        {{IDC_RESTORE, IDC_IDENTIFIERS}, [](int t, bool, bool) { return t != 9; }},
    };
    return expectations;
}

TEST_F(Qorvel32DialogRecord, EnablingByDeviceType) {
    theApp.m_bFactory = 1;  // every control on view
    auto dialog = Open();
    for (int type = 1; type <= 12; ++type) {
        for (bool optionA : {false, true}) {
            for (bool earlyH6 : {false, true}) {
                // The early-H6 code only affects type 10's manual button, so it is tried with type
                // 10 alone.
                if (earlyH6 && type != 10) continue;
                // Every control is put disabled, then enabled, before enabling runs, so a control
                // left alone shows up by keeping whichever state it had.
                for (bool before : {false, true}) {
                    UseType(type);
                    if (earlyH6) theDoc.m_codeVersionText = "H6.11";
                    SetOptionA(optionA);
                    for (const Expectation& e : Expectations())
                        for (int id : e.ids) dialog->EnableDlgItem(id, before);
                    recorder.Clear();
                    // Enabling returns 1 and raises no box for any known type.
                    EXPECT_EQ(dialog->EnableControlsByDeviceType(), 1);
                    EXPECT_TRUE(recorder.Boxes().empty()) << type;
                    for (const Expectation& e : Expectations()) {
                        const bool expected = e.enabled(type, optionA, earlyH6).value_or(before);
                        for (int id : e.ids)
                            EXPECT_EQ(dialog->IsDlgItemEnabled(id), expected)
                                << "type " << type << " option A " << optionA << " early H6 " << earlyH6 << " id " << id
                                << " before " << before;
                    }
                }
            }
        }
    }
    dialog->DestroyWindow();
}

// Without the 30-second prompts the check-breathing box of types 8 and 10 is also shown.
TEST_F(Qorvel32DialogRecord, CheckBreathingIsShownWhereItIsEnabled) {
    for (bool optionA : {false, true}) {
        auto dialog = Open();
        // Hidden first, so only the enabling call can make it visible.
        dialog->ShowDlgItem(IDC_CHECK_BREATHING, false);
        UseType(8);
        SetOptionA(optionA);
        dialog->EnableControlsByDeviceType();
        EXPECT_EQ(dialog->IsDlgItemVisible(IDC_CHECK_BREATHING), !optionA);
        dialog->DestroyWindow();
    }
}

// Type 10 shows "Remain in Manual Mode" while the manual button is checked on a record of
// version 3 or later; the box follows the button as the user clicks it.
TEST_F(Qorvel32DialogRecord, RemainInManualModeFollowsTheButtonAndTheVersion) {
    struct Case { std::uint16_t version; bool manual; bool shown; };
    // Shown only when the record is version 3 or later and the manual button holds 255: 3 and 4
    // with the button show it; version 2 with the button, or version 3 without, do not.
    for (Case c : {Case{3, true, true}, Case{2, true, false}, Case{3, false, false}, Case{4, true, true}}) {
        auto dialog = Open();
        LoadDefaults(10);
        SetWord(F::kParameterVersion, c.version);
        SetWord(F::kManualButton, c.manual ? 255 : 0);
        dialog->ParametersToControls();
        dialog->EnableControlsByDeviceType();
        EXPECT_EQ(dialog->IsDlgItemVisible(IDC_REMAIN_MANUAL), c.shown) << c.version << " " << c.manual;
        // Below version 3 the box stays hidden, so a click is only checked where the box can
        // follow the button.
        if (c.version >= 3) {
            dialog->ClickButton(IDC_MANUAL_BUTTON);  // QCheckBox::click toggles it
            EXPECT_EQ(dialog->IsDlgItemVisible(IDC_REMAIN_MANUAL), !c.manual) << "after a click";
        }
        dialog->DestroyWindow();
    }
}

// The early types that name a third shock of their own relabel the first two radios; a type
// this module does not know is reported and changes nothing but Restore, the identifiers and
// the CPR prompt list.
TEST_F(Qorvel32DialogRecord, RadioCaptionsAndAnUnknownType) {
    struct Case { int type; const char* first; const char* second; };
    // Types 2 and 3 relabel with 360 as the third shock, type 5 with 300. Types 8 and 1 keep the
    // captions set just before.
    for (Case c : {Case{2, "200VE   300VE   360VE", "200VE   200VE   360VE"},
                   Case{3, "200VE   300VE   360VE", "200VE   200VE   360VE"},
                   Case{5, "200VE   300VE   300VE", "200VE   200VE   300VE"},
                   Case{8, "first", "second"}, Case{1, "first", "second"}}) {
        auto dialog = Open();
        dialog->SetDlgItemText(IDC_ENERGY_200_300_300, "first");
        dialog->SetDlgItemText(IDC_ENERGY_200_200_300, "second");
        UseType(c.type);
        dialog->EnableControlsByDeviceType();
        EXPECT_EQ(dialog->GetDlgItemText(IDC_ENERGY_200_300_300), c.first) << c.type;
        EXPECT_EQ(dialog->GetDlgItemText(IDC_ENERGY_200_200_300), c.second) << c.type;
        dialog->DestroyWindow();
    }

    // Type 0 on top of type 8's defaults. Max shocks starts enabled and is left alone; Restore and
    // Identifiers are enabled; every other listed control ends disabled.
    auto dialog = Open();
    LoadDefaults(8);
    UseType(0);
    for (const Expectation& e : Expectations())
        for (int id : e.ids) dialog->EnableDlgItem(id, id == IDC_MAX_SHOCKS);
    recorder.Clear();
    // Both the prompt-list fill and the enabling report the unknown model, so two identical Error
    // Code 98 boxes appear.
    dialog->EnableControlsByDeviceType();
    // The list's fill and the enabling each say so.
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>(2, "Error Code 98\n\nAED Model not supported."));
    for (const Expectation& e : Expectations())
        for (int id : e.ids)
            EXPECT_EQ(dialog->IsDlgItemEnabled(id), id == IDC_MAX_SHOCKS || id == IDC_RESTORE || id == IDC_IDENTIFIERS)
                << id;
    dialog->DestroyWindow();
}

}  // namespace
