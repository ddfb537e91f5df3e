// What the dialog shows is what the AED gets: the main dialog reads one AED, then another, and a
// Set with nothing changed leaves the second AED's record as it was; after a get that cleared
// the record and read none nothing can write the record the get left behind.
#include "tests/transactions/ModuleTransactionFixture.h"

#include "common/maindialog/MainDialogIds.h"
#include "tests/support/ModalPress.h"
#include "tools/aedsim/Bytes.h"

#include <functional>

namespace {

using namespace qorvel::maindialog;
using qorvel10::theApp;
using qorvel10::theDoc;
using qvtest::kGet;
using qvtest::kSet;
using qvtest::kSetFactory;

constexpr std::size_t kSecondShock = 0;
constexpr std::size_t kCprPrompt = 28;
constexpr std::size_t kEnergyFamily = 34;
constexpr std::size_t kStartupPrompt = 96;
constexpr std::size_t kPromptSet = 98;
constexpr std::size_t kMask1 = 12;  // in the capability block

class RecordIntegrity : public qvtest::ModuleTransactionTest {
protected:
    // The AED read first: the simulator's own record (energy family 0, second shock 300).
    std::unique_ptr<qorvel10::CQorvelDlg> DialogAfterGetOfA() {
        auto dialog = OpenDialog();
        dialog->ClickButton(IDC_GET);
        EXPECT_EQ(dialog->m_bGetFailed, 0);
        EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_ENERGY_200_300_300));
        return dialog;
    }
    // Set AED Configuration, the confirmation list accepted: whether a set command (the
    // factory's or the normal one) reached the device.
    bool Set(qorvel10::CQorvelDlg& dialog) {
        const std::size_t before = Commands().size();
        qvtest::ModalPress ok("&OK");
        dialog.ClickButton(IDC_SET);
        const auto all = Commands();
        return std::find_if(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(),
                            [](std::uint8_t c) { return c == kSet || c == kSetFactory; }) != all.end();
    }
    static aedsim::Block WithWord(aedsim::Block record, std::size_t offset, std::uint16_t value) {
        aedsim::PutLe16(record, offset, value);
        return record;
    }
    struct Field { std::size_t offset, size; std::uint32_t value; };
    static aedsim::Block WithFields(aedsim::Block record, const std::vector<Field>& fields) {
        for (const Field& f : fields) {
            if (f.size == 1) record[f.offset] = static_cast<std::uint8_t>(f.value);
            else if (f.size == 2) aedsim::PutLe16(record, f.offset, static_cast<std::uint16_t>(f.value));
            else aedsim::PutLe32(record, f.offset, f.value);
        }
        return record;
    }
    // The AED's stored record is the one expected, byte for byte.
    void ExpectStored(const aedsim::Block& expected) {
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(aed.model.parameters[i], expected[i]) << "offset " << i;
    }
};

// An energy pair whose radio is not the one the first AED showed: family 2 with a second shock
// of 300 (its radio stands for family 2 whatever the second shock), and pairs no radio stands
// for (none checked). The second AED keeps its own pair.
TEST_F(RecordIntegrity, TheEnergyRadioOfTheAedBeforeIsNotWritten) {
    struct Case { std::uint16_t family, second; int radio; };
    const aedsim::Block a = aed.model.parameters;
    for (Case c : {Case{2, 300, IDC_ENERGY_200_200_200}, Case{1, 250, 0}, Case{3, 200, 0}}) {
        SCOPED_TRACE(std::to_string(c.family) + "/" + std::to_string(c.second));
        aed.model.parameters = a;
        auto dialog = DialogAfterGetOfA();
        const aedsim::Block b = WithWord(WithWord(a, kEnergyFamily, c.family), kSecondShock, c.second);
        aed.model.parameters = b;
        dialog->ClickButton(IDC_GET);
        for (int radio : {IDC_ENERGY_200_300_300, IDC_ENERGY_200_200_300, IDC_ENERGY_150_200_200,
                          IDC_ENERGY_150_150_200, IDC_ENERGY_200_200_200})
            EXPECT_EQ(dialog->IsDlgButtonChecked(radio), radio == c.radio) << radio;
        EXPECT_TRUE(Set(*dialog));
        EXPECT_EQ(aed.model.parameters, b);
        dialog->DestroyWindow();
    }
}

// A Restore whose parameter list the user declines writes nothing and leaves the controls as
// they were; a Set afterwards writes what they show, not the defaults the Restore had put into
// the record.
TEST_F(RecordIntegrity, ADeclinedRestoreLeavesTheRecordTheControlsShow) {
    auto dialog = DialogAfterGetOfA();
    const aedsim::Block b = WithFields(aed.model.parameters, {{2, 2, 77}, {6, 2, 1}, {42, 2, 0xFFFF}});
    aed.model.parameters = b;
    dialog->ClickButton(IDC_GET);
    ASSERT_EQ(dialog->m_bGetFailed, 0);
    const std::size_t before = Commands().size();
    {
        qvtest::ModalPress decline("&Cancel", "Selectable Options");
        dialog->ClickButton(IDC_RESTORE);
        EXPECT_EQ(decline.Presses(), 1);
    }
    EXPECT_EQ(Commands().size(), before);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_SHOCKS), "77");
    EXPECT_TRUE(Set(*dialog));
    ExpectStored(b);
    dialog->DestroyWindow();
}

// Lists refilled by the second AED's capabilities that have no entry for its value: nothing is
// selected, the set says so for each list and writes the AED's own values.
TEST_F(RecordIntegrity, AListValueWithoutAnEntryIsKept) {
    auto dialog = DialogAfterGetOfA();
    // No "Standard" (101), no "No Sound" in the standard set (51), no "Call 000" (152).
    const std::uint32_t mask1 = aedsim::GetLe32(aed.model.capability, kMask1);
    aedsim::PutLe32(aed.model.capability, kMask1, mask1 & ~(1u << 0 | 1u << 8 | 1u << 17));
    const aedsim::Block b =
        WithWord(WithWord(WithWord(aed.model.parameters, kStartupPrompt, 1), kPromptSet, 0), kCprPrompt, 9);
    aed.model.parameters = b;
    dialog->ClickButton(IDC_GET);
    for (int id : {IDC_STARTUP_PROMPT, IDC_PROMPT_SET, IDC_CPR_PROMPT}) EXPECT_EQ(dialog->GetCurSel(id), -1) << id;
    recorder.Clear();
    EXPECT_TRUE(Set(*dialog));
    const auto texts = recorder.Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
              (std::vector<std::string>{"Error Code 107. Invalid Startup Prompt.",
                                        "Error Code 99\n\nCPR Prompt Set not supported. ",
                                        "Error Code 106. CPR Prompt error."}));
    EXPECT_EQ(aed.model.parameters, b);
    dialog->DestroyWindow();
}

// Values the controls cannot show as they are: a yes/no field that is neither 255 nor 0, a
// check-breathing word whose low byte only is 255, remain in manual mode 2 behind a manual
// button that is off, an LCD contrast of 0 (shown as blanks, which the edit turns into 1), a
// CPR prompt beyond the list's (shown as "No Sound" or "Press"), a sound level the list has no
// entry for. A set with the controls as the get left them gives the AED back its own bytes.
TEST_F(RecordIntegrity, AValueTheControlsCannotShowIsKeptWhileTheUserLeavesItsControl) {
    struct Case { const char* name; std::vector<Field> fields; int factory = 0; };
    const Case cases[] = {
        {"same energy 1", {{4, 2, 1}}},
        {"daylight saving 1", {{6, 2, 1}}},
        {"electrode test 1", {{8, 2, 1}}},
        {"asystole prompt 1 (a box the factory only sees)", {{30, 2, 1}}},
        {"ECG monitoring 1, factory", {{40, 2, 1}}, 1},
        {"check breathing 0xFFFF", {{42, 2, 0xFFFF}}},
        {"check breathing 0x01FF", {{42, 2, 0x01FF}}},
        {"white screen 1", {{52, 4, 1}}},
        {"manual button 1", {{88, 1, 1}}},
        {"remain in manual 2, manual button off", {{88, 1, 0}, {102, 2, 2}}},
        {"remain in manual 7", {{102, 2, 7}}},
        {"LCD contrast 0", {{48, 4, 0}}},
        {"CPR prompt 9, standard set", {{28, 2, 9}, {98, 2, 0}}},
        {"CPR prompt 7, enhanced set", {{28, 2, 7}, {98, 2, 1}}},
        {"sound level 5", {{104, 2, 5}}},
    };
    const aedsim::Block a = aed.model.parameters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.m_bFactory = c.factory;
        aed.model.parameters = a;
        auto dialog = DialogAfterGetOfA();
        const aedsim::Block b = WithFields(a, c.fields);
        aed.model.parameters = b;
        dialog->ClickButton(IDC_GET);
        ASSERT_EQ(dialog->m_bGetFailed, 0);
        EXPECT_TRUE(Set(*dialog));
        ExpectStored(b);
        dialog->DestroyWindow();
    }
}

// What the user changes in such a control is written as the control shows it; a control changed
// and changed back is left as the record had it.
TEST_F(RecordIntegrity, WhatTheUserChangesIsWrittenAsTheControlShowsIt) {
    using Dialog = qorvel10::CQorvelDlg;
    struct Case {
        const char* name;
        std::vector<Field> stored;
        std::function<void(Dialog&)> edit;
        std::vector<Field> written;
    };
    const Case cases[] = {
        {"daylight saving 1, ticked", {{6, 2, 1}}, [](Dialog& d) { d.CheckDlgButton(IDC_DAYLIGHT_SAVING, true); },
         {{6, 2, 255}}},
        {"daylight saving 1, ticked and cleared again", {{6, 2, 1}},
         [](Dialog& d) {
             d.CheckDlgButton(IDC_DAYLIGHT_SAVING, true);
             d.CheckDlgButton(IDC_DAYLIGHT_SAVING, false);
         },
         {{6, 2, 1}}},
        {"check breathing 0xFFFF, cleared", {{42, 2, 0xFFFF}},
         [](Dialog& d) { d.CheckDlgButton(IDC_CHECK_BREATHING, false); }, {{42, 2, 0}}},
        {"LCD contrast 0, typed 55", {{48, 4, 0}}, [](Dialog& d) { d.SetDlgItemText(IDC_LCD_CONTRAST, "55"); },
         {{48, 4, 55}}},
        {"CPR prompt 9, Metronome chosen", {{28, 2, 9}, {98, 2, 0}},
         [](Dialog& d) { d.SetCurSel(IDC_CPR_PROMPT, 3); }, {{28, 2, 3}}},
        {"manual button on, cleared", {{88, 1, 255}, {102, 2, 2}},
         [](Dialog& d) { d.CheckDlgButton(IDC_MANUAL_BUTTON, false); }, {{88, 1, 0}, {102, 2, 1}}},
        {"remain in manual 7, ticked", {{102, 2, 7}}, [](Dialog& d) { d.CheckDlgButton(IDC_REMAIN_MANUAL, true); },
         {{102, 2, 2}}},
        {"sound level 5, low chosen", {{104, 2, 5}}, [](Dialog& d) { d.SetCurSel(IDC_SOUND_LEVEL, 1); },
         {{104, 2, 3}}},
    };
    const aedsim::Block a = aed.model.parameters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aed.model.parameters = a;
        auto dialog = DialogAfterGetOfA();
        const aedsim::Block b = WithFields(a, c.stored);
        aed.model.parameters = b;
        dialog->ClickButton(IDC_GET);
        ASSERT_EQ(dialog->m_bGetFailed, 0);
        c.edit(*dialog);
        EXPECT_TRUE(Set(*dialog));
        ExpectStored(WithFields(b, c.written));
        dialog->DestroyWindow();
    }
}

// The AED holds a record with every byte distinctive (its carried bytes, the status word's
// place among them): Get, three controls changed, Set; then the three put back as the Get showed
// them, Set. The AED holds the first Set's values, then its own record again byte for byte.
TEST_F(RecordIntegrity, ControlsPutBackAfterASetWriteWhatTheGetRead) {
    aedsim::Block a = WithFields(aed.model.parameters, {{6, 2, 0}, {48, 4, 77}, {kEnergyFamily, 2, 1}, {kSecondShock, 2, 200}});
    for (std::size_t i : {44, 45, 46, 47}) a[i] = static_cast<std::uint8_t>(0x30 + i);
    for (std::size_t i = 56; i < 88; ++i) a[i] = static_cast<std::uint8_t>(0x40 + i);
    for (std::size_t i = 108; i < 128; ++i) a[i] = static_cast<std::uint8_t>(0x50 + i);
    for (std::size_t i = 0; i < 4; ++i) a[124 + i] = static_cast<std::uint8_t>(0xE0 + i);
    aed.model.parameters = a;
    auto dialog = OpenDialog();
    dialog->ClickButton(IDC_GET);
    ASSERT_EQ(dialog->m_bGetFailed, 0);
    ASSERT_FALSE(dialog->IsDlgButtonChecked(IDC_DAYLIGHT_SAVING));
    ASSERT_EQ(dialog->GetDlgItemText(IDC_LCD_CONTRAST), "77");
    ASSERT_TRUE(dialog->IsDlgButtonChecked(IDC_ENERGY_150_150_200));

    dialog->CheckDlgButton(IDC_DAYLIGHT_SAVING, true);
    dialog->SetDlgItemText(IDC_LCD_CONTRAST, "55");
    dialog->CheckDlgButton(IDC_ENERGY_200_300_300, true);
    EXPECT_TRUE(Set(*dialog));
    ExpectStored(WithFields(a, {{6, 2, 255}, {48, 4, 55}, {kEnergyFamily, 2, 0}, {kSecondShock, 2, 300}}));

    dialog->CheckDlgButton(IDC_DAYLIGHT_SAVING, false);
    dialog->SetDlgItemText(IDC_LCD_CONTRAST, "77");
    dialog->CheckDlgButton(IDC_ENERGY_150_150_200, true);
    recorder.Clear();
    EXPECT_TRUE(Set(*dialog));
    ASSERT_FALSE(recorder.Texts().empty());
    EXPECT_EQ(recorder.Texts().back(), "The setting of parameters was\nsuccessful.");
    ExpectStored(a);
    dialog->DestroyWindow();
}

// Bytes 124 to 127 of the record are the AED's own, carried; the reply to a set has its status
// word there. Get, Set, Set: the AED keeps its bytes, whatever status word its replies carried.
TEST_F(RecordIntegrity, TheAedsCarriedBytesOutliveTheStatusWordOfASetsReply) {
    aedsim::Block a = aed.model.parameters;
    for (std::size_t i = 0; i < 4; ++i) a[124 + i] = static_cast<std::uint8_t>(0xE0 + i);
    for (std::uint32_t status : {0x0u, 0x8000u}) {
        SCOPED_TRACE(status);
        aed.model.parameters = a;
        aed.model.setStatus = status;
        auto dialog = DialogAfterGetOfA();
        for (int set = 1; set <= 2; ++set) {
            EXPECT_TRUE(Set(*dialog));
            ExpectStored(a);
        }
        dialog->DestroyWindow();
    }
}

// A get that cleared the record and read none (its reply lost) leaves Set, Restore and the
// model change off until a get succeeds, in normal and factory mode: neither the buttons nor the
// factory's model-number edit can write the record it left. A get that failed before it cleared
// anything (no device) leaves them as they were, the factory's edit decides them by the model
// alone, and a Set writes the record still shown.
TEST_F(RecordIntegrity, NothingWritesTheRecordAGetCleared) {
    struct Road { const char* name; std::function<void()> fail; bool cleared; };
    const Road roads[] = {
        {"no device", [this] { attached = false; }, false},
        {"reply lost", [this] { aed.faults.emptyReply = true, aed.faults.onlyCommand = kGet; }, true},
    };
    for (int factory : {0, 1}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.name) + (factory ? " factory" : ""));
            theApp.m_bFactory = factory;
            auto dialog = DialogAfterGetOfA();
            for (int id : {IDC_SET, IDC_RESTORE, IDC_CHANGE_MODEL}) ASSERT_TRUE(dialog->IsDlgItemEnabled(id)) << id;

            road.fail();
            dialog->ClickButton(IDC_GET);
            EXPECT_EQ(dialog->m_bGetFailed, 1);
            attached = true;
            aed.faults = {};
            const aedsim::Block before = aed.model.parameters;
            if (!road.cleared) {
                for (int id : {IDC_SET, IDC_RESTORE, IDC_CHANGE_MODEL}) EXPECT_TRUE(dialog->IsDlgItemEnabled(id)) << id;
                if (factory) {
                    const std::string shown = dialog->GetDlgItemText(IDC_MODEL_NUMBER);
                    dialog->SetDlgItemText(IDC_MODEL_NUMBER, "88501");
                    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));
                    dialog->SetDlgItemText(IDC_MODEL_NUMBER, shown);
                    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
                    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_RESTORE));
                }
                EXPECT_TRUE(Set(*dialog));
                EXPECT_EQ(aed.model.parameters, before);
                dialog->DestroyWindow();
                continue;
            }
            for (int id : {IDC_SET, IDC_RESTORE, IDC_CHANGE_MODEL}) EXPECT_FALSE(dialog->IsDlgItemEnabled(id)) << id;
            dialog->SetDlgItemText(IDC_MODEL_NUMBER, "34420");
            EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));

            const std::size_t commands = Commands().size();
            {
                qvtest::ModalPress ok("&OK");
                for (int id : {IDC_SET, IDC_RESTORE, IDC_CHANGE_MODEL}) dialog->ClickButton(id);
            }
            EXPECT_EQ(Commands().size(), commands);
            EXPECT_EQ(aed.model.parameters, before);

            dialog->ClickButton(IDC_GET);
            EXPECT_EQ(dialog->m_bGetFailed, 0);
            for (int id : {IDC_SET, IDC_RESTORE, IDC_CHANGE_MODEL}) EXPECT_TRUE(dialog->IsDlgItemEnabled(id)) << id;
            dialog->DestroyWindow();
        }
    }
}

}  // namespace
