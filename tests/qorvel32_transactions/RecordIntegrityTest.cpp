// What the dialog shows is what the AED gets, and nothing of one AED reaches another: controls
// put back after a Set write what the Get read; byte 88 of each type-10 AED goes back as that
// AED gave it, early H6 firmware included, where nothing checks or shows it; a record nobody
// chose for an AED is never written into its memory when its device type is another, while the
// factory's chosen model and the AED's card slot are written. Judged by the simulated AED's
// stored record.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "common/maindialog/MainDialogIds.h"
#include "tests/support/EarlierRecords.h"
#include "tests/support/ModalUser.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace qorvel32;
using namespace qorvel::maindialog;
using qvtest::EarlierDevice;
using qvtest::EarlierRecord;
using qvtest::ModalUser;

constexpr const char* kGot = "Getting parameters was\nsuccessful.";
constexpr const char* kWritten = "The setting of parameters was\nsuccessful.";
constexpr std::uint8_t kSet = 0x12;
constexpr std::uint8_t kFactorySet = 0x13;
constexpr std::uint8_t kCardSlotSet = 22;
constexpr std::size_t kDaylightSaving = 6;
constexpr std::size_t kEnergyFamily = 34;
constexpr std::size_t kSecondShock = 0;
constexpr std::size_t kLcdContrast = 48;
constexpr std::size_t kManualButton = 88;
constexpr std::size_t kRemainInManualMode = 102;
constexpr std::size_t kModel = 12;
constexpr std::size_t kSerialEnd = 28;
constexpr std::size_t kParameterVersion = 90;

// A type-10 AED of early H6 firmware, which keeps no manual button of its own.
constexpr EarlierDevice kEarlyH6Device{"type10early", "00034400", "H6.05", 10, 4};

std::string Differences(const EarlierRecord& expected, const EarlierRecord& stored) {
    std::ostringstream out;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != stored[i]) out << " [" << i << "] " << int{expected[i]} << " -> " << int{stored[i]};
    return out.str();
}

void Click(QWidget& window) { ModalUser::Click(window, "&OK"); }

class Qorvel32RecordIntegrity : public qvtest::Qorvel32TransactionTest {
protected:
    // The simulated AED becomes the device given, holding the record given.
    void Become(const EarlierDevice& d, const EarlierRecord& record) {
        aed.model = aedsim::EarlierGenerationAed();
        aed.model.model = std::string(d.model);
        aed.model.serial = std::string(qvtest::kEarlierSerial);
        aed.model.codeFamily = std::string(d.code.substr(0, 2));
        aed.model.codeNumber = std::string(d.code.substr(3, 2));
        std::ranges::copy(record, aed.model.parameters.begin());
    }
    // Get AED Configuration from the AED's memory.
    void Get(CQorvel9xDlg& dialog) {
        ModalUser user({Click});
        dialog.ClickButton(IDC_GET);
    }
    // Set AED Configuration, the list and the location accepted: whether a set (of the command
    // given) reached the AED.
    bool Set(CQorvel9xDlg& dialog, std::uint8_t command = kSet) {
        const std::size_t before = Commands().size();
        {
            ModalUser user({Click, Click});
            dialog.ClickButton(IDC_SET);
        }
        const std::vector<std::uint8_t> all = Commands();
        return std::find(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(), command) != all.end();
    }
    // Get from the first AED, then a Get that cannot open the link, and the second AED attached.
    void GetThenLoseTheLink(CQorvel9xDlg& dialog, const EarlierDevice& first, const EarlierDevice& second,
                            const EarlierRecord& secondRecord) {
        Become(first, qvtest::DistinctiveRecord(first));
        Get(dialog);
        attached = false;
        Get(dialog);
        ASSERT_TRUE(dialog.IsDlgItemEnabled(IDC_SET));
        attached = true;
        Become(second, secondRecord);
    }
    EarlierRecord Stored() const {
        EarlierRecord stored{};
        std::ranges::copy(aed.model.parameters, stored.begin());
        return stored;
    }
    void ExpectStored(const EarlierRecord& expected) const {
        EXPECT_EQ(Stored(), expected) << Differences(expected, Stored());
    }
};

// Get, three controls changed, Set; the three put back as the Get showed them, Set: the AED holds
// the first Set's values, then what it held, as a Set of what the Get read leaves it.
TEST_F(Qorvel32RecordIntegrity, ControlsPutBackAfterASetWriteWhatTheGetRead) {
    const EarlierDevice& d = qvtest::EarlierDeviceNamed("type10v4");
    const EarlierRecord record = qvtest::DistinctiveRecord(d);
    ASSERT_EQ(record[kDaylightSaving], 0);
    Become(d, record);
    auto dialog = OpenDialog();
    Get(*dialog);
    ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
    ASSERT_FALSE(dialog->IsDlgButtonChecked(IDC_DAYLIGHT_SAVING));
    ASSERT_EQ(dialog->GetDlgItemText(IDC_LCD_CONTRAST), "77");
    ASSERT_TRUE(dialog->IsDlgButtonChecked(IDC_ENERGY_150_150_200));

    dialog->CheckDlgButton(IDC_DAYLIGHT_SAVING, true);
    dialog->SetDlgItemText(IDC_LCD_CONTRAST, "55");
    dialog->CheckDlgButton(IDC_ENERGY_200_300_300, true);
    EXPECT_TRUE(Set(*dialog));
    EarlierRecord changed = record;
    qvtest::PutEarlierWord(changed, kDaylightSaving, 255);
    qvtest::PutEarlierLong(changed, kLcdContrast, 55);
    qvtest::PutEarlierWord(changed, kEnergyFamily, 0);
    qvtest::PutEarlierWord(changed, kSecondShock, 300);
    ExpectStored(qvtest::AfterLinkSet(changed, d, false));

    dialog->CheckDlgButton(IDC_DAYLIGHT_SAVING, false);
    dialog->SetDlgItemText(IDC_LCD_CONTRAST, "77");
    dialog->CheckDlgButton(IDC_ENERGY_150_150_200, true);
    recorder.Clear();
    EXPECT_TRUE(Set(*dialog));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
    ExpectStored(qvtest::AfterLinkSet(record, d, false));
    dialog->DestroyWindow();
}

// Three type-10 AEDs read and written in turn through one dialog: early H6 firmware with its
// byte 88 on (the dialog fresh, its start value off), a later one with its manual button on,
// early H6 firmware with byte 88 off. Each keeps its own byte 88; the dialog shows the later
// AED's as its manual button, and no manual button for early H6 firmware, which keeps none.
TEST_F(Qorvel32RecordIntegrity, EachType10AedKeepsItsOwnByte88) {
    const EarlierDevice& later = qvtest::EarlierDeviceNamed("type10v4");
    EarlierRecord earlyOff = qvtest::DistinctiveRecord(kEarlyH6Device);
    earlyOff[kManualButton] = 0;
    struct Step { const EarlierDevice& device; EarlierRecord record; };
    const Step steps[] = {
        {kEarlyH6Device, qvtest::DistinctiveRecord(kEarlyH6Device)},
        {later, qvtest::DistinctiveRecord(later)},
        {kEarlyH6Device, earlyOff},
    };
    auto dialog = OpenDialog();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.device.code) + ", byte 88 " + std::to_string(step.record[kManualButton]));
        Become(step.device, step.record);
        recorder.Clear();
        Get(*dialog);
        ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_MANUAL_BUTTON),
                  &step.device == &later && step.record[kManualButton] != 0);
        EXPECT_TRUE(Set(*dialog));
        EXPECT_EQ(Stored()[kManualButton], step.record[kManualButton]);
        ExpectStored(qvtest::AfterLinkSet(step.record, step.device, false));
    }
    dialog->DestroyWindow();
}

// Byte 88 of early H6 firmware is the device's own, not a manual button: whatever it holds, the
// value check neither replaces it nor says anything, it turns on no manual mode (neither its
// check nor its box), and Get then Set gives it back as it was.
TEST_F(Qorvel32RecordIntegrity, EarlyH6Byte88IsNeitherCheckedNorShown) {
    struct Case {
        std::uint8_t byte88;
        std::uint16_t remainInManualMode;  // 0 is no value of the manual mode
    };
    for (const Case c : {Case{0x5A, 1}, Case{0xFF, 0}}) {
        SCOPED_TRACE(int{c.byte88});
        EarlierRecord record = qvtest::DistinctiveRecord(kEarlyH6Device);
        record[kManualButton] = c.byte88;
        qvtest::PutEarlierWord(record, kRemainInManualMode, c.remainInManualMode);
        Become(kEarlyH6Device, record);
        auto dialog = OpenDialog();
        recorder.Clear();
        Get(*dialog);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        EXPECT_FALSE(dialog->IsDlgButtonChecked(IDC_MANUAL_BUTTON));
        EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_MANUAL_BUTTON));
        EXPECT_FALSE(dialog->IsDlgItemVisible(IDC_REMAIN_MANUAL));
        recorder.Clear();
        EXPECT_TRUE(Set(*dialog));
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
        EXPECT_EQ(Stored()[kManualButton], c.byte88);
        ExpectStored(qvtest::AfterLinkSet(record, kEarlyH6Device, false));
        dialog->DestroyWindow();
    }
}

// A type-10 AED read, a Get that could not open the link, a type-8 AED attached: the Set sends
// nothing and says which two types differ, in the factory too, where the model is still the one
// the record was read with; a Get of the new AED and a Set then write its own record. An
// automation run's record of another type than the AED is refused alike, in the log.
TEST_F(Qorvel32RecordIntegrity, ARecordIsNeverWrittenIntoAnAedOfAnotherType) {
    const std::string mismatch =
        "The parameters are for AED model 34400 (device type 10),\nbut the AED connected is model 34300 (device type "
        "8).\nNothing was sent.\n\nPlease perform Get AED Configuration first.";
    const EarlierDevice& first = qvtest::EarlierDeviceNamed("type10v4");
    const EarlierDevice& second = qvtest::EarlierDeviceNamed("type8v4");
    const EarlierRecord secondRecord = qvtest::DistinctiveRecord(second);
    for (const bool factory : {false, true}) {
        SCOPED_TRACE(factory ? "factory" : "normal mode");
        theApp.m_bFactory = factory ? 1 : 0;
        const std::uint8_t set = factory ? kFactorySet : kSet;
        auto dialog = OpenDialog();
        GetThenLoseTheLink(*dialog, first, second, secondRecord);
        recorder.Clear();
        EXPECT_FALSE(Set(*dialog, set));
        ExpectStored(secondRecord);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{mismatch});

        Get(*dialog);
        recorder.Clear();
        EXPECT_TRUE(Set(*dialog, set));
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
        ExpectStored(qvtest::AfterLinkSet(secondRecord, second, false));
        dialog->DestroyWindow();
    }
    theApp.m_bFactory = 0;

    Become(second, secondRecord);
    auto hidden = HiddenDialog();
    theDoc.m_opParms.WriteModelText("34400");
    const std::size_t commands = Commands().size();
    int result = 0;
    EXPECT_FALSE(hidden->SetAedParameters(&result, 0));
    const std::vector<std::uint8_t> after = Commands();
    EXPECT_EQ(std::count(after.begin() + static_cast<std::ptrdiff_t>(commands), after.end(), kSet), 0);
    ExpectStored(secondRecord);
    EXPECT_NE(Log().find(mismatch), std::string::npos) << Log();
    EXPECT_GE(theApp.m_nResult, 3);
}

// In the factory a set gives the AED the record's model: one the user typed after the Get, of
// another device type than the AED's, goes into the AED with the record packed for that type;
// so does the model of a station's parameter file in an automation run, whichever it is (here
// the one a main dialog starts with, of type 9).
TEST_F(Qorvel32RecordIntegrity, TheFactorysChosenModelGoesIntoAnAedOfAnotherType) {
    theApp.m_bFactory = 1;
    const EarlierDevice& read = qvtest::EarlierDeviceNamed("type10v4");
    const EarlierDevice& chosen = qvtest::EarlierDeviceNamed("type8v4");
    const EarlierRecord record = qvtest::DistinctiveRecord(read);
    Become(read, record);
    auto dialog = OpenDialog();
    Get(*dialog);
    dialog->SetDlgItemText(IDC_MODEL_NUMBER, "34300");
    recorder.Clear();
    EXPECT_TRUE(Set(*dialog, kFactorySet));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
    EarlierRecord written = record;
    std::ranges::copy(chosen.model, written.begin() + kModel);
    ExpectStored(qvtest::AfterLinkSet(written, chosen, false));
    dialog->DestroyWindow();

    Become(read, record);
    auto hidden = HiddenDialog();
    const std::string fileModel = "00034350";
    theDoc.m_opParms.WriteModelText(fileModel);
    int result = 0;
    EXPECT_TRUE(hidden->SetAedParameters(&result, 0)) << Log();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(aed.Device().LastCommand()[0][0], kFactorySet);
    const EarlierRecord stored = Stored();
    EXPECT_EQ(std::string(stored.begin() + kModel, stored.begin() + kModel + 8), fileModel);
    for (std::size_t at : {48, 52, 88}) EXPECT_EQ(stored[at], 0) << at;  // no type-10 fields
}

// The AED's card slot takes a card for whichever AED reads it: a record of another type than the
// AED's goes there as it stands, packed for its own type, and the AED's memory stays as it was.
TEST_F(Qorvel32RecordIntegrity, TheAedsCardSlotTakesARecordOfAnotherType) {
    const EarlierDevice& first = qvtest::EarlierDeviceNamed("type10v4");
    const EarlierDevice& second = qvtest::EarlierDeviceNamed("type8v4");
    const EarlierRecord secondRecord = qvtest::DistinctiveRecord(second);
    auto dialog = OpenDialog();
    GetThenLoseTheLink(*dialog, first, second, secondRecord);
    const aedsim::Block slotBefore = aed.model.cardSlot;
    theDoc.m_dataLocation = kLocationAedCardSlot;
    recorder.Clear();
    EXPECT_TRUE(Set(*dialog, kCardSlotSet));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
    ExpectStored(secondRecord);
    // The slot keeps its own model, serial number and version: outside the factory none is sent.
    EarlierRecord expected = qvtest::AfterLinkSet(qvtest::DistinctiveRecord(first), first, false);
    std::copy(slotBefore.begin() + kModel, slotBefore.begin() + kSerialEnd, expected.begin() + kModel);
    std::copy_n(slotBefore.begin() + kParameterVersion, 2, expected.begin() + kParameterVersion);
    EarlierRecord slot{};
    std::ranges::copy(aed.model.cardSlot, slot.begin());
    EXPECT_EQ(slot, expected) << Differences(expected, slot);
    dialog->DestroyWindow();
}

}  // namespace
