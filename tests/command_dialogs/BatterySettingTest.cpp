// The battery settings dialog of the module against the simulated AED: every mode's command
// block, the lot number after the battery type, the reply's status word, the dialog's controls,
// and the object without a window as the automation runner uses it.
#include "Qorvel10/CommandDialogs.h"
#include "common/factory/BatteryWords.h"
#include "tests/command_dialogs/ModuleDevice.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <array>

namespace {

using namespace qorvel10;
using qvtest::ModuleDevice;
namespace word = qorvel::factory::battery_word;
using Dlg = qorvel::factory::CBatterySettingDlg;

// The 128-byte battery-setting block the device should receive for a word.
aedsim::Block BatteryBlock(std::uint32_t w) {
    // The block starts zeroed, so every byte past the word stays 0 and the tests' equality check
    // covers all 128 bytes.
    aedsim::Block b{};
    // Byte 0 is the command byte; the simulator's fault hooks below key on the same value
    // (emptyReplyTo = 0x80).
    b[0] = 0x80;
    // Bytes 1 to 4 hold the word low byte first. For example, 0x12345678 gives 0x78, 0x56, 0x34,
    // 0x12.
    for (int i = 0; i < 4; ++i) b[1 + i] = static_cast<std::uint8_t>(w >> (8 * i));
    return b;
}

// Types the text into the edit as a user would, character by character: what the edit refuses
// is left out.
void Type(QWidget* widget, const std::string& text) {
    // Only a QLineEdit is accepted; any other widget fails the calling test at once.
    auto* edit = qobject_cast<QLineEdit*>(widget);
    ASSERT_NE(edit, nullptr);
    // Inserting one character at a time lets the edit's input checks act on each keystroke. The
    // ten-digit test relies on this.
    for (char c : text) edit->insert(QString(QChar::fromLatin1(c)));
}

// Adds nothing: the ModuleDevice base supplies the simulated aed, the recorder, dir, portPresent
// and theApp used below.
class BatterySettings : public ModuleDevice {};

// Mode 0 sends word 0 and the lot-number mode sends m_nLotNumber itself. The table therefore
// checks that the lot number goes out in its own mode only.
TEST_F(BatterySettings, EveryModeSendsItsWordInOneBlock) {
    struct Case { int mode; std::uint32_t word; };
    const Case cases[] = {
        {0, 0},                               {1, word::kReset1Year},     {2, word::kResetThirdType},
        {3, word::kBurnIn},                   {4, word::kManufacturingBurnIn}, {5, word::kMbat},
        {6, word::kFixtureTest},              {7, word::kNormal},         {8, word::kMonthlySelfTest30Min},
        {9, word::kSelfTest30Sec},            {10, word::kFactoryTest},   {11, word::kMfgSelfTest30Sec},
        {Dlg::kLotNumberMode, 4000123456u},
    };
    // A fresh dialog per case keeps state from carrying over. The lot number is set each time, so
    // any other mode that wrongly sent it would show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CBatterySettingDlg dialog;
        dialog.m_nLotNumber = 4000123456u;
        EXPECT_EQ(dialog.SendBatteryRequest(c.mode), 1);
        // Exactly one block per request: a second block would mean the word was split or a lot
        // number was appended.
        ASSERT_EQ(aed.Device().LastCommand().size(), 1u);
        EXPECT_EQ(aed.Device().LastCommand()[0], BatteryBlock(c.word));
    }
    // The ten mode words share the reserved high half; "Normal" and the lot number do not.
    for (std::size_t i = 1; i + 1 < std::size(cases); ++i) {
        if (cases[i].mode != 7) {
            EXPECT_EQ(cases[i].word >> 16, word::kReservedMarker) << cases[i].mode;
        }
    }
    EXPECT_NE(word::kNormal >> 16, word::kReservedMarker);
    // The simulator keeps the lot number from the last case and one battery word per case, 13 in
    // all, so mode 0's word 0 was sent too.
    EXPECT_EQ(aed.model.lotNumber, 4000123456u);
    EXPECT_EQ(aed.model.batteryWords.size(), std::size(cases));
    EXPECT_TRUE(recorder.Boxes().empty());
}

// None of these modes is in the table above. Each call still returns 1 and shows the message
// instead of sending.
TEST_F(BatterySettings, AModeOutsideTheTableSendsNothing) {
    for (int mode : {-1, 12, 254, 256}) {
        CBatterySettingDlg dialog;
        EXPECT_EQ(dialog.SendBatteryRequest(mode), 1);
    }
    // Nothing reached the simulator, and each of the four calls reported on its own.
    EXPECT_TRUE(aed.model.commands.empty());
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>(4, "Nonspecified request"));
}

// Only 0x80000000 or 0x20000000 alone gives a message. Their combination 0xA0000000 and a set low
// bit stay silent, so the status is compared whole, not bit by bit.
TEST_F(BatterySettings, OnlyTheTwoExactStatusWordsAreReported) {
    struct Case { std::uint32_t status; std::vector<std::string> texts; };
    const Case cases[] = {
        {0, {}},
        {0x80000000u, {"Flash write error."}},
        {0x20000000u, {"Bad data in command error"}},
        {0xA0000000u, {}},
        {0x80000001u, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Cleared per case so each expected list holds only that status's messages.
        recorder.Clear();
        aed.model.batteryStatus = c.status;
        CBatterySettingDlg dialog;
        dialog.SendBatteryRequest(7);
        EXPECT_EQ(recorder.Texts(), c.texts);
    }
}

// One dialog is used twice, so a reply left from the first exchange is there to be misread by the
// second.
TEST_F(BatterySettings, AVerdictComesOnlyFromTheReplyOfItsOwnExchange) {
    CBatterySettingDlg dialog;
    aed.model.batteryStatus = word::kFlashWriteError;
    dialog.SendBatteryRequest(7);
    ASSERT_EQ(recorder.Texts(), std::vector<std::string>{"Flash write error."});
    // The next request's reply never comes: the earlier reply in the error file must not answer.
    recorder.Clear();
    // The simulator answers command 0x80 with nothing, so the second exchange has no reply of its
    // own.
    aed.faults.emptyReplyTo = 0x80;
    dialog.SendBatteryRequest(3);
    const auto texts = recorder.Texts();
    ASSERT_EQ(texts.size(), 1u);
    // rfind at position 0 checks only that the message starts with the code; the rest of the text
    // is left open.
    EXPECT_EQ(texts[0].rfind("Error Code 32", 0), 0u) << texts[0];
    EXPECT_EQ(dir.Read("Error1.tmp"), "");  // emptied before the receive
}

// A reply with only its header is reported as too short, although its status would be a flash
// write error. The length is therefore judged before the status.
TEST_F(BatterySettings, AReplyWithoutDataIsReportedAsTooShort) {
    aed.faults.headerOnlyReplyTo = 0x80;
    aed.model.batteryStatus = word::kFlashWriteError;
    CBatterySettingDlg dialog;
    dialog.SendBatteryRequest(7);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                    "Error Code 42\n\nAn error has occurred while verifying data received from AED."});
}

// With no port the link is never opened: the simulator logs no command, and the connection error
// is the last message.
TEST_F(BatterySettings, WithoutALinkNothingIsSent) {
    portPresent = false;
    CBatterySettingDlg dialog;
    dialog.SendBatteryRequest(7);
    EXPECT_TRUE(aed.model.commands.empty());
    // Asserted first so that back() is never called on an empty list.
    ASSERT_FALSE(recorder.Texts().empty());
    EXPECT_EQ(recorder.Texts().back(), "Error Code 84\n\nConnection with the AED\nwas not established.");
}

// A dialog that never gets a window, in silent mode, writes its messages to m_pErrLog instead of
// showing boxes.
TEST_F(BatterySettings, WithoutAWindowInSilentModeTheMessagesGoToTheLog) {
    platform::File log;
    ASSERT_TRUE(log.Open(dir / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
    // The app holds only a pointer to the log, so the log must outlive the request. It is closed
    // before its contents are read.
    theApp.m_pErrLog = &log;
    theApp.SetSilentMode(1);
    aed.model.batteryStatus = word::kBadDataError;
    CBatterySettingDlg dialog;
    dialog.m_nLotNumber = 0;  // the runner's checks are not the dialog's: 0 is sent
    dialog.SendBatteryRequest(Dlg::kLotNumberMode);
    // Closing flushes the file so dir.Read sees the line.
    log.Close();
    EXPECT_FALSE(dialog.HasWindow());
    // Lot number 0 goes out as word 0. The refusal of 0 seen in the window tests belongs to the OK
    // handler, not to SendBatteryRequest.
    EXPECT_EQ(aed.Device().LastCommand().at(0), BatteryBlock(0));
    // One line per message, ended by CR LF.
    EXPECT_EQ(dir.Read("CmdErrLog.txt"), "Bad data in command error\r\n");
    // The bad-data reply leaves m_nResult at 3 for the runner to read.
    EXPECT_EQ(theApp.m_nResult, 3);
    EXPECT_TRUE(recorder.Boxes().empty());
}

// ---------------------------------------------------------------- the dialog's window

class BatteryDialog : public BatterySettings {
protected:
    // Create builds the window before each test so the control queries work; a failed Create stops
    // the test.
    void SetUp() override {
        BatterySettings::SetUp();
        ASSERT_TRUE(dialog.Create());
    }
    // Sets the edit's text directly, without the per-character checks that Type goes through.
    void SetLot(const std::string& text) { dialog.SetDlgItemText(Dlg::IDC_LOT_NUMBER, text); }
    CBatterySettingDlg dialog;
};

// The numeric ids have no named constants; the later tests click 1063 to 1065 as the battery-type
// radios, and 1064 opens checked.
TEST_F(BatteryDialog, OpensInLotNumberModeWithExtendedLifeAndNormalReady) {
    EXPECT_TRUE(dialog.IsDlgButtonChecked(Dlg::IDC_SET_LOT_NUMBER));
    for (int id : {1058, 1059, 1062, 1063, 1064, 1065}) EXPECT_TRUE(dialog.IsDlgItemVisible(id)) << id;
    EXPECT_FALSE(dialog.IsDlgItemVisible(Dlg::IDC_MODE_LIST));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(1063));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(1064));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(1065));
    // Twelve entries match modes 0 to 11, and the selection opens on Normal at index 7.
    EXPECT_EQ(dialog.GetCount(Dlg::IDC_MODE_LIST), 12);
    EXPECT_EQ(dialog.GetCurSel(Dlg::IDC_MODE_LIST), 7);
    EXPECT_EQ(dialog.GetLBText(Dlg::IDC_MODE_LIST, 7), "Normal");
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::IDC_LOT_NUMBER), "0");
}

TEST_F(BatteryDialog, OkRightAwayRefusesLotNumberZeroWithoutOpeningTheLink) {
    // OK with lot 0 is refused before any link is opened.
    portPresent = false;  // an attempt to open the link would add its own messages
    dialog.ClickButton(1);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"0 is not accepted as a lot number"});
    // OK does not close the window; later tests click OK more than once on the same window.
    EXPECT_TRUE(dialog.HasWindow());  // OK keeps the dialog open
}

TEST_F(BatteryDialog, AReservedLotNumberIsRefused) {
    // The number word::Reserved(7) gives is refused as a lot number, and nothing is sent.
    SetLot(std::to_string(word::Reserved(7)));
    dialog.ClickButton(1);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                    "The lot number is reserved for engineer use only. \nPlease enter another number."});
    EXPECT_TRUE(aed.model.commands.empty());
}

// Each battery-type radio sends its own request first, then the lot number: 1063 sends
// kReset1Year, 1064 sends 0 and 1065 sends kResetThirdType.
TEST_F(BatteryDialog, ALotNumberFollowsTheRequestOfTheChosenBatteryType) {
    struct Case { int radio; std::uint32_t first; };
    for (Case c : {Case{1063, word::kReset1Year}, Case{1064, 0}, Case{1065, word::kResetThirdType}}) {
        SCOPED_TRACE(c.radio);
        // Cleared per case so each case sees exactly its two words.
        aed.model.batteryWords.clear();
        dialog.ClickButton(c.radio);
        SetLot("123456");
        dialog.ClickButton(1);
        EXPECT_EQ(aed.model.batteryWords, (std::vector<std::uint32_t>{c.first, 123456}));
        // Clicking one radio unchecks the other two.
        for (int radio : {1063, 1064, 1065}) EXPECT_EQ(dialog.IsDlgButtonChecked(radio), radio == c.radio);
    }
    EXPECT_EQ(aed.model.lotNumber, 123456u);
    EXPECT_TRUE(recorder.Boxes().empty());
}

// Unchecking the box swaps the lot controls for the mode list. OK then sends the list's current
// word: first Normal at the default index 7, then Fixture test after index 6 is chosen.
TEST_F(BatteryDialog, UncheckedTheBoxSendsTheModeChosenInTheList) {
    dialog.ClickButton(Dlg::IDC_SET_LOT_NUMBER);
    EXPECT_TRUE(dialog.IsDlgItemVisible(Dlg::IDC_MODE_LIST));
    for (int id : {1058, 1059, 1062, 1063, 1064, 1065}) EXPECT_FALSE(dialog.IsDlgItemVisible(id)) << id;
    dialog.ClickButton(1);
    dialog.SetCurSel(Dlg::IDC_MODE_LIST, 6);
    dialog.ClickButton(1);
    EXPECT_EQ(aed.model.batteryWords, (std::vector<std::uint32_t>{word::kNormal, word::kFixtureTest}));
    EXPECT_EQ(aed.model.batteryMode, word::kFixtureTest);
}

// 9999999999 exceeds 4294967295, the largest 32-bit unsigned value, so the number check rejects it
// before any link.
TEST_F(BatteryDialog, ALotNumberBeyondThirtyTwoBitsIsRefusedByTheNumberCheck) {
    SetLot("9999999999");
    dialog.ClickButton(1);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Please enter a positive integer."});
    EXPECT_TRUE(aed.model.commands.empty());
}

// Typing drops the letter and stops after ten digits: "12a34567890123" keeps only "1234567890".
TEST_F(BatteryDialog, TheLotEditTakesTenDigitsAndNothingElse) {
    auto* edit = dialog.GetDlgItem(Dlg::IDC_LOT_NUMBER);
    ASSERT_NE(edit, nullptr);
    SetLot("");
    Type(edit, "12a34567890123");
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::IDC_LOT_NUMBER), "1234567890");
}

}  // namespace
