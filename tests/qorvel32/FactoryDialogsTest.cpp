// The battery settings dialog and the MBat and test-fixture console as this module builds them,
// on its own host, tables and link against the simulated AED: its mode words, type radios and lot
// edit, its MBat list, its fixture commands with the flash sector test and the UI board
// sub-tests, and the typed values it refuses.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CommandDialogs.h"
#include "Qorvel32/ModuleCommandHost.h"
#include "Qorvel32/ModuleLink.h"
#include "common/factory/BatteryWords.h"
#include "platform/serial/MemoryPort.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "tests/support/ConsoleValueCases.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

using namespace qorvel32;
namespace word = qorvel::factory::battery_word;

class Qorvel32FactoryDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        theComm.SetMeterFactory(nullptr);
        theComm.SetWindowSystemCheck([] { return false; });
        theComm.SetPortOpener([this](std::string_view, int& error) -> std::unique_ptr<platform::serial::Port> {
            if (!portPresent) {
                error = ENOENT;
                return nullptr;
            }
            return port.OpenHandle(error);
        });
        theDoc.m_programPath = dir.Path().string();
        theDoc.m_paramFilePath = (dir / "Parama1.tmp").string();
        theDoc.m_errorFilePath = (dir / "Errora1.tmp").string();
        theDoc.m_port = 1;
        theApp.SetSilentMode(0);
        aed.model.model = "00034400";
        aed.model.codeFamily = "H6";
        aed.model.codeNumber = "30";
        aed.model.capability = {1, 'C', 'A', 'P'};
        aed.model.capabilityAt = aedsim::DeviceModel::kCapabilityAt37;
        aed.model.requiredHostVersion.reset();
    }
    void TearDown() override {
        theComm.EndComm();
        theComm.SetPortOpener([](std::string_view name, int& error) -> std::unique_ptr<platform::serial::Port> {
            auto path = platform::serial::ResolvePortName(name);
            if (!path) {
                error = ENOENT;
                return nullptr;
            }
            return platform::serial::TermiosPort::Open(*path, error);
        });
        theComm.SetWindowSystemCheck(nullptr);
        theApp.SetSilentMode(0);
        theDoc.m_programPath.clear();
    }

    // The first nine bytes of each test block the device received.
    std::vector<std::vector<int>> Blocks() const {
        std::vector<std::vector<int>> blocks;
        for (const auto& block : aed.model.fixtureBlocks) blocks.emplace_back(block.begin(), block.begin() + 9);
        return blocks;
    }

    bool portPresent = true;
    platform::serial::MemoryPort port{platform::time::SystemClock()};
    aedsim::SimulatedAed aed{port};
    qvtest::TempDir dir;
    qvtest::MessageRecorder recorder;
};

TEST_F(Qorvel32FactoryDialogs, EachModeSendsItsWord) {
    const std::uint32_t expected[] = {
        word::kReset3Year, word::kReset1Year,     word::kBurnIn,        word::kManufacturingBurnIn,
        word::kMbat,       word::kFixtureTest,    word::kNormal,        word::kMonthlySelfTest30Min,
        word::kSelfTest30Sec, word::kFactoryTest, word::kMfgSelfTest30Sec,
    };
    CBatterySettingDlg dialog;
    ASSERT_EQ(dialog.m_strModes.size(), std::size(expected));
    for (std::size_t mode = 0; mode < std::size(expected); ++mode) {
        SCOPED_TRACE(mode);
        aed.model.batteryWords.clear();
        dialog.SendBatteryRequest(static_cast<int>(mode));
        EXPECT_EQ(aed.model.batteryWords, std::vector<std::uint32_t>{expected[mode]});
    }
    EXPECT_EQ(dialog.m_nLotNumber, word::kNormal);  // "Normal" also became the lot number
    EXPECT_TRUE(recorder.Texts().empty());

    aed.model.batteryWords.clear();
    for (int outside : {-1, 11}) dialog.SendBatteryRequest(outside);
    EXPECT_TRUE(aed.model.batteryWords.empty());
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"Nonspecified request", "Nonspecified request"}));
}

TEST_F(Qorvel32FactoryDialogs, TheBatteryTypeIsToldByItsResetBeforeTheLotNumber) {
    CBatterySettingDlg dialog;
    ASSERT_TRUE(dialog.Create());
    // It opens on the lot number, "Extended Life (3 yrs)" checked, "Normal" chosen in the list.
    EXPECT_TRUE(dialog.IsDlgButtonChecked(CBatterySettingDlg::IDC_SET_LOT_NUMBER));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(1064));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(1063));
    EXPECT_FALSE(dialog.HasControl(1065));
    EXPECT_EQ(dialog.GetCurSel(CBatterySettingDlg::IDC_MODE_LIST), 6);
    EXPECT_EQ(dialog.GetWindowText(), "Battery Settings");

    dialog.SetDlgItemText(CBatterySettingDlg::IDC_LOT_NUMBER, "4711");
    dialog.ClickButton(1);
    dialog.ClickButton(1063);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(1063));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(1064));
    dialog.ClickButton(1);
    EXPECT_EQ(aed.model.batteryWords,
              (std::vector<std::uint32_t>{word::kReset3Year, 4711, word::kReset1Year, 4711}));
    dialog.DestroyWindow();
}

// The two type radios of this module; a type outside them stands for the start type, also in
// what is sent. The lot-number edit takes any text of any length (letters, more than ten
// characters): the number check alone refuses it, and nothing is sent.
TEST_F(Qorvel32FactoryDialogs, TwoTypesAndALotEditThatTakesAnyText) {
    CBatterySettingDlg dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.HasControl(1063));
    EXPECT_TRUE(dialog.HasControl(1064));
    EXPECT_FALSE(dialog.HasControl(1065));
    dialog.ClickButton(1063);
    dialog.OnBatteryType(2);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(1064));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(1063));

    auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CBatterySettingDlg::IDC_LOT_NUMBER));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    for (char c : std::string("12a4567890123")) edit->insert(QString(QChar::fromLatin1(c)));
    EXPECT_EQ(dialog.GetDlgItemText(CBatterySettingDlg::IDC_LOT_NUMBER), "12a4567890123");
    dialog.ClickButton(1);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Please enter a positive integer."});
    EXPECT_TRUE(aed.model.batteryWords.empty());

    dialog.SetDlgItemText(CBatterySettingDlg::IDC_LOT_NUMBER, "77");
    dialog.ClickButton(1);
    EXPECT_EQ(aed.model.batteryWords, (std::vector<std::uint32_t>{word::kReset3Year, 77}));
    dialog.DestroyWindow();
}

// Choosing an MBat test in the list runs it; "Comms Test" (23) would need the serial port the
// link holds and is refused without sending.
TEST_F(Qorvel32FactoryDialogs, TheMbatListRunsItsTestsButRefusesTheCommsTest) {
    CMBatDlg dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_EQ(dialog.GetCount(CMBatDlg::IDC_MBAT_LIST), 25);
    EXPECT_EQ(dialog.GetLBText(CMBatDlg::IDC_MBAT_LIST, 23), "Comms Test");
    for (int test : {3, 23}) {
        dialog.SetCurSel(CMBatDlg::IDC_MBAT_LIST, test);
        dialog.OnSelChangeMbatList();
    }
    EXPECT_EQ(Blocks(), (std::vector<std::vector<int>>{{0x69, 3, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Not supported-serial port in use"});
    dialog.DestroyWindow();
}

TEST_F(Qorvel32FactoryDialogs, MbatTestsAreSentByTheirNumber) {
    CMBatDlg dialog;
    for (int test : {0, 3, 24}) dialog.SendTestCommand(0x69, test, 0, 0, 0);
    EXPECT_EQ(Blocks(), (std::vector<std::vector<int>>{{0x69, 0, 0, 0, 0, 0, 0, 0, 0},
                                                        {0x69, 3, 0, 0, 0, 0, 0, 0, 0},
                                                        {0x69, 24, 0, 0, 0, 0, 0, 0, 0}}));
}

// What each fixture command sends: bytes 0 to 8 of its block.
TEST_F(Qorvel32FactoryDialogs, FixtureCommandsSendTheirWords) {
    const struct {
        int command;
        int argument;
        std::string value;
        std::vector<int> block;
    } cases[] = {
        {0, 2, "", {0x60, 2, 0, 0, 0, 0, 0, 0, 0}},
        {1, 4, "1aF", {0x61, 2, 0, 4, 0, 0xAF, 0x01, 0, 0}},
        {3, 0, "ffff", {0x61, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
        {4, -1, "1234567", {0x62, '1', '2', '3', '4', '5', '6', '7', 0}},
        {4, -1, "123456789", {0x62, '1', '2', '3', '4', '5', '6', '7', '8'}},
        {9, 2, "", {0x67, 0x0E, 0x01, 0, 0, 0, 0, 0, 0}},
        {11, -1, "0C", {0x6A, 0x0C, 0, 0, 0, 0, 0, 0, 0}},
        // Flash sectors: data sectors 0 to 10, then code sectors 2 to 10.
        {16, 0, "", {0x6C, 0, 0, 0, 0, 0, 0, 0, 0}},
        {16, 10, "", {0x6C, 0, 0, 10, 0, 0, 0, 0, 0}},
        {16, 11, "", {0x6C, 1, 0, 2, 0, 0, 0, 0, 0}},
        {16, 19, "", {0x6C, 1, 0, 10, 0, 0, 0, 0, 0}},
        {17, 1, "", {0x6D, 1, 0, 0, 0, 0, 0, 0, 0}},
        // The UI board's sub-test index goes unchanged into byte 1, the value into bytes 2-3.
        {18, 0, "0", {0xA0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {18, 5, "300", {0xA0, 5, 0x2C, 0x01, 0, 0, 0, 0, 0}},
        {18, 11, "65535", {0xA0, 11, 0xFF, 0xFF, 0, 0, 0, 0, 0}},
    };
    CMBatDlg dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SCOPED_TRACE(c.argument);
        aed.model.fixtureBlocks.clear();
        dialog.m_strValue = c.value;
        dialog.ExecuteFixtureCommand(c.command, c.argument);
        EXPECT_EQ(Blocks(), std::vector<std::vector<int>>{c.block});
    }
    EXPECT_TRUE(recorder.Texts().empty());
}

// A value that cannot go to the device as typed is refused with a message, and nothing is sent.
TEST_F(Qorvel32FactoryDialogs, RefusedValuesSendNothing) {
    const std::string hex = "The value must be one to four hexadecimal digits (0-9, A-F).\nNothing was sent.";
    const std::string decimal = "The value must be a decimal number from 0 to 65535.\nNothing was sent.";
    const struct {
        int command;
        int argument;
        std::string value;
        std::string message;
    } cases[] = {
        {1, 0, "", hex},
        {2, 0, "12345", hex},
        {3, 0, "0x12", hex},
        {11, -1, "g", hex},
        {18, 5, "", decimal},
        {18, 5, "65536", decimal},
        {18, 5, "-1", decimal},
        {18, 5, "12a", decimal},
        {4, -1, "123456", "The serial number must have at least seven characters.\nNothing was sent."},
        {9, 3, "", "Unknown energy-can't charge/shock"},
        // An argument index that names no line of the command's list would go out as 0xFFFF
        // or as a port, dump or sub-test the device does not have.
        {5, -1, "", qvtest::kNoArgumentSelected},  // "Dump Cap Charge"
        {5, 2, "", qvtest::kNoArgumentSelected},
        {0, -1, "", qvtest::kNoArgumentSelected},
        {1, 7, "00FF", qvtest::kNoArgumentSelected},
        {17, -1, "", qvtest::kNoArgumentSelected},
        {18, -1, "12", qvtest::kNoArgumentSelected},
        {18, 12, "12", qvtest::kNoArgumentSelected},
        {16, 20, "", "No flash sector selected!\nNothing was sent."},
        {16, -1, "", "No flash sector selected!\nNothing was sent."},
        {-1, 0, "", "No ATF command selected!"},
        {19, 0, "", "No ATF command selected!"},
    };
    CMBatDlg dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SCOPED_TRACE(c.value);
        recorder.Clear();
        dialog.m_strValue = c.value;
        dialog.ExecuteFixtureCommand(c.command, c.argument);
        EXPECT_TRUE(aed.model.commands.empty());
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.message});
    }
}

// The UI board test's value goes to the device as a 16-bit number, leading zeros and all; a
// text that is no such number is refused.
TEST_F(Qorvel32FactoryDialogs, TheProUiValueIsSentAsANumberOrRefused) {
    CMBatDlg dialog;
    for (const qvtest::ConsoleValueCase& c : qvtest::kProUiValueCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        recorder.Clear();
        aed.model.fixtureBlocks.clear();
        dialog.m_strValue = c.text;
        dialog.ExecuteFixtureCommand(18, 11);  // "Startup Status"
        if (c.sent) {
            EXPECT_EQ(Blocks(), (std::vector<std::vector<int>>{{0xA0, 11, *c.sent & 0xFF, *c.sent >> 8, 0, 0, 0, 0, 0}}));
            EXPECT_TRUE(recorder.Texts().empty());
        } else {
            EXPECT_TRUE(aed.model.fixtureBlocks.empty());
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{qvtest::kInvalidDecimalValue});
        }
    }
    const auto sent = std::ranges::count_if(qvtest::kProUiValueCases, [](const auto& c) { return c.sent.has_value(); });
    std::size_t received = 0;
    for (std::uint8_t code : aed.model.commands) received += code == 0xA0;
    EXPECT_EQ(received, static_cast<std::size_t>(sent));
}

// The cap dump does not take back a line of its own: after a list whose line it does not have,
// none is selected, and Execute says so instead of sending a dump of 0xFFFF.
TEST_F(Qorvel32FactoryDialogs, TheCapDumpWithoutALineSelectedSendsNothing) {
    CMBatDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetCurSel(CMBatDlg::IDC_ATF_LIST, 7);  // "Read ADC"
    dialog.OnSelChangeAtfList();
    dialog.SetCurSel(CMBatDlg::IDC_ARGUMENT_LIST, 6);
    dialog.SetCurSel(CMBatDlg::IDC_ATF_LIST, 5);  // "Dump Cap Charge"
    dialog.OnSelChangeAtfList();
    ASSERT_EQ(dialog.GetCurSel(CMBatDlg::IDC_ARGUMENT_LIST), -1);
    dialog.OnAtfExecute();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{qvtest::kNoArgumentSelected});
    EXPECT_TRUE(aed.model.commands.empty());
    EXPECT_TRUE(dialog.IsDlgItemEnabled(CMBatDlg::IDC_ATF_EXECUTE));

    dialog.SetCurSel(CMBatDlg::IDC_ARGUMENT_LIST, 0);  // "Normal Dump"
    dialog.OnAtfExecute();
    EXPECT_EQ(Blocks(), (std::vector<std::vector<int>>{{0x63, 0, 0, 0, 0, 0, 0, 0, 0}}));
    dialog.DestroyWindow();
}

// Selecting a command fills the argument list with its lines and the line chosen last for it.
TEST_F(Qorvel32FactoryDialogs, SelectingACommandShowsItsLinesAndCaption) {
    CMBatDlg dialog;
    ASSERT_TRUE(dialog.Create());
    const auto select = [&dialog](int command) {
        dialog.SetCurSel(CMBatDlg::IDC_ATF_LIST, command);
        dialog.OnSelChangeAtfList();
    };
    select(16);
    EXPECT_EQ(dialog.GetDlgItemText(CMBatDlg::IDC_DATA_CAPTION), "Flash Status");
    EXPECT_EQ(dialog.GetCount(CMBatDlg::IDC_ARGUMENT_LIST), 20);
    EXPECT_EQ(dialog.GetLBText(CMBatDlg::IDC_ARGUMENT_LIST, 11), "Code Flash Sector 2");
    dialog.SetCurSel(CMBatDlg::IDC_ARGUMENT_LIST, 13);
    select(18);
    EXPECT_EQ(dialog.GetCount(CMBatDlg::IDC_ARGUMENT_LIST), 12);
    EXPECT_EQ(dialog.GetLBText(CMBatDlg::IDC_ARGUMENT_LIST, 11), "Startup Status");
    select(4);
    EXPECT_EQ(dialog.GetDlgItemText(CMBatDlg::IDC_DATA_CAPTION), "Enter 8 digit (0 - 9) Serial Number");
    EXPECT_FALSE(dialog.IsDlgItemEnabled(CMBatDlg::IDC_ARGUMENT_LIST));
    select(16);
    EXPECT_EQ(dialog.GetCurSel(CMBatDlg::IDC_ARGUMENT_LIST), 13);
    EXPECT_EQ(dialog.GetWindowText(), "MBat / Auto Test Fixture Control");
    // The module's console state remembers a line for each of its 19 commands.
    EXPECT_EQ(CommandHost().ConsoleState().lastArgument.size(), 19u);
    dialog.DestroyWindow();
}

// The flash sector test empties the value before it sends; other commands leave it while they run.
TEST_F(Qorvel32FactoryDialogs, TheFlashTestEmptiesTheValueBeforeSending) {
    aed.model.flashSector = {0, 0x100, 0x200, 0};
    CMBatDlg dialog;
    ASSERT_TRUE(dialog.Create());
    std::vector<std::string> shownWhileSent;
    aed.model.onCommand = [&](std::uint8_t code) {
        if (code != 0x0C) shownWhileSent.push_back(dialog.GetDlgItemText(CMBatDlg::IDC_VALUE));
    };
    for (int command : {16, 6}) {
        dialog.SetCurSel(CMBatDlg::IDC_ATF_LIST, command);
        dialog.OnSelChangeAtfList();
        dialog.SetDlgItemText(CMBatDlg::IDC_VALUE, "old");
        dialog.OnAtfExecute();
    }
    aed.model.onCommand = nullptr;
    EXPECT_EQ(shownWhileSent, (std::vector<std::string>{"", "old"}));
    dialog.DestroyWindow();
}

TEST_F(Qorvel32FactoryDialogs, ReadingCommandsShowTheirResult) {
    aed.model.flashSector = {0x12, 0x40000, 0x10000, 0xABC};
    aed.model.lastError = 0x7;
    aed.model.adc[3] = 0xBEEF;
    CMBatDlg dialog;
    EXPECT_EQ(dialog.ExecuteFixtureCommand(16, 12),
              "Status:0012 Start Address:00040000 Sector Length:00010000 Failure Address:00000abc");
    EXPECT_EQ(dialog.ExecuteFixtureCommand(14, -1), "07");
    EXPECT_EQ(dialog.ExecuteFixtureCommand(7, 3), "beef");
}

// No value stands after an exchange that got no reply: neither the last command's nor one
// formatted from the block this command sent.
TEST_F(Qorvel32FactoryDialogs, NoReplyShowsNoValue) {
    aed.model.flashSector = {1, 2, 3, 4};
    CMBatDlg dialog;
    EXPECT_FALSE(dialog.ExecuteFixtureCommand(16, 3).empty());
    portPresent = false;
    theComm.EndComm();
    EXPECT_EQ(dialog.ExecuteFixtureCommand(16, 3), "");
    EXPECT_FALSE(dialog.ReplyReceived());
    dialog.m_strValue = "stale";
    EXPECT_EQ(dialog.ExecuteFixtureCommand(0, 0), "");
}

// A receive that fails while the link is up (the device takes the command and ends its reply
// at once) shows no value either: not one formatted from the block this command sent, nor one
// from the reply file or reply header an earlier exchange left.
TEST_F(Qorvel32FactoryDialogs, AFailedReceiveShowsNoValue) {
    aed.model.flashSector = {0x12, 0x40000, 0x10000, 0xABC};
    aed.model.lastError = 0x7;
    aed.model.adc[3] = 0xBEEF;
    const struct {
        int command;
        int argument;
        std::uint8_t code;
    } cases[] = {{16, 19, 0x6C}, {14, -1, 0x6B}, {7, 3, 0x65}};
    CMBatDlg dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_FALSE(dialog.ExecuteFixtureCommand(c.command, c.argument).empty());
        // A reply file of an earlier exchange that echoes the code and holds values throughout.
        std::string stale(128, '\x5A');
        stale[0] = static_cast<char>(c.code);
        dir.Write("Errora1.tmp", stale);
        aed.faults.emptyReplyTo = c.code;
        aed.model.commands.clear();
        recorder.Clear();
        dialog.m_strValue = "stale";
        EXPECT_EQ(dialog.ExecuteFixtureCommand(c.command, c.argument), "");
        EXPECT_FALSE(dialog.ReplyReceived());
        EXPECT_EQ(aed.model.commands.back(), c.code) << "the device took the command";
        const auto texts = recorder.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind("Error Code 32", 0), 0u) << texts[0];
        aed.faults.emptyReplyTo = 0;
    }
}

}  // namespace
