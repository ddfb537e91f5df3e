// The MBat and test-fixture console of the module against the simulated AED: the command block
// of every fixture command, the values the reading commands show, the commands that are refused
// before anything is sent, the lists of the dialog's window, and the object without a window as
// the automation runner uses it.
#include "Qorvel10/CommandDialogs.h"
#include "tests/command_dialogs/ModuleDevice.h"
#include "tests/support/ConsoleValueCases.h"

#include <QListWidget>

#include <algorithm>
#include <optional>

namespace {

using namespace qorvel10;
using qvtest::ModuleDevice;
using Dlg = qorvel::factory::CMBatDlg;

aedsim::Block Bytes(std::initializer_list<int> head) {
    aedsim::Block b{};
    std::size_t i = 0;
    for (int v : head) b[i++] = static_cast<std::uint8_t>(v);
    return b;
}

TEST(ParseHex16, ReadsOneToFourHexDigitsAndRefusesEverythingElse) {
    struct Case { const char* text; std::optional<std::uint16_t> value; };
    const Case cases[] = {
        {"ff", 0x00FF},  {"0f", 0x000F}, {"FFFF", 0xFFFF}, {"aBc", 0x0ABC}, {"0", 0},      {"0020", 0x0020},
        {"1G", {}},      {"12345", {}},  {"", {}},         {" 1", {}},      {"1 ", {}},    {"-1", {}},
        {"0x1", {}},     {"g", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Dlg::ReadHex16(c.text), c.value);
        EXPECT_EQ(Dlg::ParseHex16(c.text), c.value.value_or(0));
    }
}

class TestConsole : public ModuleDevice {
protected:
    // Runs the fixture command as the runner does: the value text set, no window.
    std::string Execute(int command, int argument, const std::string& value = "") {
        CMBatDlg dialog;
        dialog.m_strValue = value;
        return dialog.ExecuteFixtureCommand(command, argument);
    }
};

TEST_F(TestConsole, EveryFixtureCommandSendsItsBlock) {
    struct Case { int command; int argument; const char* value; aedsim::Block block; };
    const Case cases[] = {
        {0, 2, "", Bytes({0x60, 2, 0})},
        {1, 3, "00FF", Bytes({0x61, 2, 0, 3, 0, 0xFF, 0})},
        {2, 2, "0f", Bytes({0x61, 1, 0, 2, 0, 0x0F, 0})},  // "Misc (Port 0x84)"
        {3, 4, "0020", Bytes({0x61, 0, 0, 4, 0, 0x20, 0})},
        {4, -1, "123456789", Bytes({0x62, '1', '2', '3', '4', '5', '6', '7', '8', 0})},
        {5, 1, "", Bytes({0x63, 1})},
        {6, 1, "", Bytes({0x64, 1})},
        {7, 4, "", Bytes({0x65, 4})},
        {8, 4, "", Bytes({0x66})},  // the argument plays no part
        {9, 0, "", Bytes({0x67, 150, 0})},
        {9, 2, "", Bytes({0x67, 0x0E, 0x01})},  // 270
        {10, 3, "", Bytes({0x68, 3})},
        {11, -1, "1A", Bytes({0x6A, 0x1A, 0})},
        {12, -1, "", Bytes({0x21})},
        {13, -1, "", Bytes({0x23})},
        {14, -1, "", Bytes({0x6B})},
        {15, -1, "", Bytes({0x09})},
        {16, 1, "", Bytes({0x6D, 1})},
        {17, 0, "12", Bytes({0xA0, 5, 12, 0})},
        {17, 0, "300", Bytes({0xA0, 5, 0x2C, 0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.argument) + " " + c.value);
        aed.model.fixtureBlocks.clear();
        Execute(c.command, c.argument, c.value);
        ASSERT_EQ(aed.model.fixtureBlocks.size(), 1u);
        EXPECT_EQ(aed.model.fixtureBlocks[0], c.block);
    }
    EXPECT_TRUE(recorder.Boxes().empty());
    // The device took the writes as they were meant.
    EXPECT_EQ(aed.model.writePorts[3], 0x00FF);
    EXPECT_EQ(aed.model.writePorts[2], 0x000F);
    EXPECT_EQ(aed.model.serial, "12345678");
}

TEST_F(TestConsole, ReadingCommandsShowTheValueOfTheirReply) {
    aed.model.readPorts = {0x1234, 0xBEEF, 0, 0};
    aed.model.adc = {0x0AAA, 1, 2, 0x0777, 0x0123, 5, 6, 0xFFFF};
    aed.model.interlock = {0, 0, 0x00C4, 0};
    aed.model.cpuRegisters[0x1A] = 0xCAFE;
    aed.model.errorStatus = 0x3C;
    struct Case { int command; int argument; const char* value; const char* shown; };
    const Case cases[] = {
        {0, 1, "", "beef"},
        {7, 3, "", "0777"},  // "Cap Ref1"
        {7, 4, "", "0123"},  // "Cap Ref2": bytes 9 and 10 of the header
        {7, 7, "", "ffff"},
        {10, 2, "", "00c4"},
        {11, -1, "1a", "cafe"},
        {15, -1, "", "003c"},
        {1, 0, "0042", "0042"},  // a writing command leaves the value text as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.argument));
        EXPECT_EQ(Execute(c.command, c.argument, c.value), c.shown);
    }
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(TestConsole, TheLastErrorShowsTwoDigitsOrAsManyAsItHas) {
    struct Case { std::uint16_t error; const char* shown; };
    for (Case c : {Case{5, "05"}, Case{0x1234, "1234"}, Case{0xAB, "ab"}}) {
        aed.model.lastError = c.error;
        EXPECT_EQ(Execute(14, -1), c.shown);
    }
    Execute(15, -1);  // clear all errors
    EXPECT_EQ(Execute(14, -1), "00");
}

TEST_F(TestConsole, RefusedCommandsSendNothing) {
    const std::string invalidHex = "The value must be one to four hexadecimal digits (0-9, A-F).\nNothing was sent.";
    struct Case { int command; int argument; const char* value; std::string message; };
    const Case cases[] = {
        {-1, 0, "", "No ATF command selected!"},
        {18, 0, "", "No ATF command selected!"},
        {4, -1, "1234567", "Serial Number should be at least 8 Digits"},
        {9, 3, "", "Unknown energy. Can't charge/shock"},
        {9, -1, "", "Unknown energy. Can't charge/shock"},
        {1, 3, "", invalidHex},
        {2, 3, "12345", invalidHex},
        {3, 3, "1G", invalidHex},
        {1, 3, "xyz", invalidHex},
        {11, -1, "", invalidHex},
        {11, -1, "0x10", invalidHex},
        // An argument index that names no line of the command's list would go out as 0xFFFF
        // or as a port, channel or dump the device does not have.
        {5, -1, "", qvtest::kNoArgumentSelected},  // "Dump Cap Charge"
        {5, 2, "", qvtest::kNoArgumentSelected},
        {0, -1, "zz", qvtest::kNoArgumentSelected},
        {1, -1, "00FF", qvtest::kNoArgumentSelected},
        {7, 8, "", qvtest::kNoArgumentSelected},
        {16, -1, "", qvtest::kNoArgumentSelected},
        {17, -1, "12", qvtest::kNoArgumentSelected},
        {17, 1, "12", qvtest::kNoArgumentSelected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.value);
        recorder.Clear();
        Execute(c.command, c.argument, c.value);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(aed.model.commands.empty());
}

// The UI board test's value goes to the device as a 16-bit number, as the earlier module's
// does: a text that is no such number is refused, never sent as 0 or cut to 16 bits.
TEST_F(TestConsole, TheProUiValueIsSentAsANumberOrRefused) {
    for (const qvtest::ConsoleValueCase& c : qvtest::kProUiValueCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        recorder.Clear();
        aed.model.fixtureBlocks.clear();
        Execute(17, 0, c.text);
        if (c.sent) {
            ASSERT_EQ(aed.model.fixtureBlocks.size(), 1u);
            EXPECT_EQ(aed.model.fixtureBlocks[0], Bytes({0xA0, 5, *c.sent & 0xFF, *c.sent >> 8}));
            EXPECT_TRUE(recorder.Texts().empty());
        } else {
            EXPECT_TRUE(aed.model.fixtureBlocks.empty());
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{qvtest::kInvalidDecimalValue});
        }
    }
    const auto sent = std::ranges::count_if(qvtest::kProUiValueCases, [](const auto& c) { return c.sent.has_value(); });
    EXPECT_EQ(Commands(), std::vector<std::uint8_t>(static_cast<std::size_t>(sent), 0xA0));
}

TEST_F(TestConsole, MbatTestsSendTheirNumber) {
    CMBatDlg dialog;
    const auto block = dialog.SendTestCommand(0x69, 16, 0, 0, 0);
    ASSERT_EQ(aed.model.fixtureBlocks.size(), 1u);
    EXPECT_EQ(aed.model.fixtureBlocks[0], Bytes({0x69, 16, 0}));
    // The reply stands in the test block: the header echoes the code.
    EXPECT_EQ(block[0], 0x69);
    EXPECT_TRUE(dialog.ReplyReceived());
}

TEST_F(TestConsole, AValueOfAnEarlierCommandNeverPassesForThisOnes) {
    aed.model.lastError = 5;
    CMBatDlg dialog;
    ASSERT_EQ(dialog.ExecuteFixtureCommand(14, -1), "05");
    aed.faults.emptyReplyTo = 0x6B;
    EXPECT_EQ(dialog.ExecuteFixtureCommand(14, -1), "");
    EXPECT_FALSE(dialog.ReplyReceived());
    const auto texts = recorder.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Error Code 32", 0), 0u) << texts[0];
}

TEST_F(TestConsole, AHeaderWithoutDataStillGivesTheValueButIsReported) {
    aed.model.adc[4] = 0x0321;
    aed.faults.headerOnlyReplyTo = 0x65;
    EXPECT_EQ(Execute(7, 4), "0321");
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                    "Error Code 42\n\nAn error has occurred while verifying data received from AED."});
}

TEST_F(TestConsole, WithoutALinkTheBlockIsReturnedAsBuiltAndNoValueShown) {
    portPresent = false;
    CMBatDlg dialog;
    dialog.m_strValue = "stale";
    const auto block = dialog.SendTestCommand(0x65, 4, 0, 0, 0);
    EXPECT_EQ(block[0], 0x65);
    EXPECT_EQ(block[1], 4);
    EXPECT_EQ(dialog.ExecuteFixtureCommand(7, 4), "");
    EXPECT_TRUE(aed.model.commands.empty());
}

TEST_F(TestConsole, InSilentModeWithoutAWindowTheRunnersCommandsWork) {
    platform::File log;
    ASSERT_TRUE(log.Open(dir / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
    theApp.m_pErrLog = &log;
    theApp.SetSilentMode(1);
    aed.model.adc[3] = 0x0456;
    // The runner's fixed values: read Cap Ref1, clear bits of "186 P1", set "HV DAC" whole.
    EXPECT_EQ(Execute(7, 3), "0456");
    Execute(3, 4, "0020");
    Execute(1, 3, "EF");
    CMBatDlg mbat;
    mbat.SendTestCommand(0x69, 2, 0, 0, 0);
    Execute(4, -1, "123");  // refused: its message goes to the log
    log.Close();
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x65, 0x61, 0x61, 0x69}));
    EXPECT_EQ(aed.model.fixtureBlocks[1], Bytes({0x61, 0, 0, 4, 0, 0x20, 0}));
    EXPECT_EQ(aed.model.writePorts[3], 0x00EF);
    EXPECT_EQ(dir.Read("CmdErrLog.txt"), "Serial Number should be at least 8 Digits\r\n");
    EXPECT_EQ(theApp.m_nResult, 3);
    EXPECT_TRUE(recorder.Boxes().empty());
}

// ---------------------------------------------------------------- the dialog's window

class ConsoleDialog : public TestConsole {
protected:
    void SetUp() override {
        TestConsole::SetUp();
        ASSERT_TRUE(dialog.Create());
    }
    QListWidget* List(int id) const { return qobject_cast<QListWidget*>(dialog.GetDlgItem(id)); }
    // Selects the row as a user does, so that the list notifies the dialog.
    void Pick(int id, int row) {
        ASSERT_NE(List(id), nullptr);
        List(id)->setCurrentRow(row);
    }
    CMBatDlg dialog;
};

TEST_F(ConsoleDialog, ListsEveryTestAndCommandInTableOrder) {
    EXPECT_EQ(dialog.GetCount(Dlg::IDC_MBAT_LIST), 25);
    EXPECT_EQ(dialog.GetLBText(Dlg::IDC_MBAT_LIST, 23), "Comms Test");
    EXPECT_EQ(dialog.GetCount(Dlg::IDC_ATF_LIST), 18);
    EXPECT_EQ(dialog.GetLBText(Dlg::IDC_ATF_LIST, 17), "K7ProUI Test");
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::IDC_DATA_CAPTION), "");
    EXPECT_TRUE(aed.model.commands.empty());  // filling the lists runs nothing
}

TEST_F(ConsoleDialog, MovingTheHighlightRunsTheTestAndADoubleClickRunsItAgain) {
    Pick(Dlg::IDC_MBAT_LIST, 15);  // "LED Test"
    Pick(Dlg::IDC_MBAT_LIST, 16);  // "MSP430 Test"
    emit List(Dlg::IDC_MBAT_LIST)->itemDoubleClicked(List(Dlg::IDC_MBAT_LIST)->item(16));
    ASSERT_EQ(aed.model.fixtureBlocks.size(), 3u);
    EXPECT_EQ(aed.model.fixtureBlocks[0], Bytes({0x69, 15, 0}));
    EXPECT_EQ(aed.model.fixtureBlocks[1], Bytes({0x69, 16, 0}));
    EXPECT_EQ(aed.model.fixtureBlocks[2], Bytes({0x69, 16, 0}));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(Dlg::IDC_ATF_EXECUTE));
}

TEST_F(ConsoleDialog, TheCommsTestIsRefused) {
    Pick(Dlg::IDC_MBAT_LIST, 23);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Not supported. Serial port in use"});
    EXPECT_TRUE(aed.model.commands.empty());
}

TEST_F(ConsoleDialog, SelectingACommandSetsItsCaptionAndArgumentsAndClearsTheValue) {
    dialog.SetDlgItemText(Dlg::IDC_VALUE, "abcd");
    Pick(Dlg::IDC_ATF_LIST, 7);  // "Read ADC"
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::IDC_DATA_CAPTION), "ADC Value");
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::IDC_VALUE), "");
    EXPECT_EQ(dialog.GetCount(Dlg::IDC_ARGUMENT_LIST), 8);
    EXPECT_EQ(dialog.GetLBText(Dlg::IDC_ARGUMENT_LIST, 4), "Cap Ref2");
    EXPECT_TRUE(dialog.IsDlgItemEnabled(Dlg::IDC_ARGUMENT_LIST));
    Pick(Dlg::IDC_ATF_LIST, 4);  // "Write Serial Number": no list
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::IDC_DATA_CAPTION), "Enter 8-digit (0\u20139) Serial Number");
    EXPECT_EQ(dialog.GetCount(Dlg::IDC_ARGUMENT_LIST), 0);
    EXPECT_FALSE(dialog.IsDlgItemEnabled(Dlg::IDC_ARGUMENT_LIST));
    EXPECT_TRUE(aed.model.commands.empty());
}

TEST_F(ConsoleDialog, ACommandGetsBackTheArgumentChosenLastForItExceptTheCapDump) {
    Pick(Dlg::IDC_ATF_LIST, 6);  // "Sound 1KHZ Tone"
    Pick(Dlg::IDC_ARGUMENT_LIST, 1);
    Pick(Dlg::IDC_ATF_LIST, 7);  // "Read ADC"
    Pick(Dlg::IDC_ARGUMENT_LIST, 5);
    Pick(Dlg::IDC_ATF_LIST, 6);
    EXPECT_EQ(dialog.GetCurSel(Dlg::IDC_ARGUMENT_LIST), 1);
    Pick(Dlg::IDC_ATF_LIST, 7);
    EXPECT_EQ(dialog.GetCurSel(Dlg::IDC_ARGUMENT_LIST), 5);
    // The cap dump keeps the index the previous list had, where its own list has it.
    Pick(Dlg::IDC_ARGUMENT_LIST, 1);
    Pick(Dlg::IDC_ATF_LIST, 5);
    EXPECT_EQ(dialog.GetCurSel(Dlg::IDC_ARGUMENT_LIST), 1);
    Pick(Dlg::IDC_ATF_LIST, 7);
    Pick(Dlg::IDC_ARGUMENT_LIST, 6);
    Pick(Dlg::IDC_ATF_LIST, 5);
    EXPECT_EQ(dialog.GetCurSel(Dlg::IDC_ARGUMENT_LIST), -1);
    // Reopening the console forgets only the first command's choice.
    Pick(Dlg::IDC_ATF_LIST, 0);
    Pick(Dlg::IDC_ARGUMENT_LIST, 3);
    Pick(Dlg::IDC_ATF_LIST, 6);
    CMBatDlg again;
    ASSERT_TRUE(again.Create());
    qobject_cast<QListWidget*>(again.GetDlgItem(Dlg::IDC_ATF_LIST))->setCurrentRow(0);
    EXPECT_EQ(again.GetCurSel(Dlg::IDC_ARGUMENT_LIST), 0);
    qobject_cast<QListWidget*>(again.GetDlgItem(Dlg::IDC_ATF_LIST))->setCurrentRow(6);
    EXPECT_EQ(again.GetCurSel(Dlg::IDC_ARGUMENT_LIST), 1);
}

TEST_F(ConsoleDialog, ExecuteShowsTheValueAndTheProUiTestReadsTheEdit) {
    aed.model.adc[4] = 0x0123;
    Pick(Dlg::IDC_ATF_LIST, 7);
    Pick(Dlg::IDC_ARGUMENT_LIST, 4);
    dialog.ClickButton(Dlg::IDC_ATF_EXECUTE);
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::IDC_VALUE), "0123");
    EXPECT_TRUE(dialog.IsDlgItemEnabled(Dlg::IDC_ATF_EXECUTE));

    Pick(Dlg::IDC_ATF_LIST, 17);  // "K7ProUI Test"
    dialog.SetDlgItemText(Dlg::IDC_VALUE, "12");
    dialog.ClickButton(Dlg::IDC_ATF_EXECUTE);
    EXPECT_EQ(aed.model.fixtureBlocks.back(), Bytes({0xA0, 5, 12, 0}));
    EXPECT_TRUE(recorder.Boxes().empty());
}

// The cap dump does not take back an argument of its own: after a list whose line it does not
// have, none is selected, and Execute says so instead of sending a dump of 0xFFFF.
TEST_F(ConsoleDialog, TheCapDumpWithoutALineSelectedSendsNothing) {
    Pick(Dlg::IDC_ATF_LIST, 7);  // "Read ADC"
    Pick(Dlg::IDC_ARGUMENT_LIST, 6);
    Pick(Dlg::IDC_ATF_LIST, 5);  // "Dump Cap Charge"
    ASSERT_EQ(dialog.GetCurSel(Dlg::IDC_ARGUMENT_LIST), -1);
    dialog.ClickButton(Dlg::IDC_ATF_EXECUTE);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{qvtest::kNoArgumentSelected});
    EXPECT_TRUE(aed.model.commands.empty());
    EXPECT_TRUE(dialog.IsDlgItemEnabled(Dlg::IDC_ATF_EXECUTE));

    Pick(Dlg::IDC_ARGUMENT_LIST, 1);  // "A-Bridge Test Dump"
    dialog.ClickButton(Dlg::IDC_ATF_EXECUTE);
    ASSERT_EQ(aed.model.fixtureBlocks.size(), 1u);
    EXPECT_EQ(aed.model.fixtureBlocks[0], Bytes({0x63, 1, 0}));
    EXPECT_EQ(recorder.Texts().size(), 1u);
}

// What the user types into the edit is what the UI board test checks and sends.
TEST_F(ConsoleDialog, TheProUiTestChecksTheTypedValue) {
    Pick(Dlg::IDC_ATF_LIST, 17);  // "K7ProUI Test"
    for (const char* typed : {"abc", "", "70000"}) {
        SCOPED_TRACE(typed);
        recorder.Clear();
        dialog.SetDlgItemText(Dlg::IDC_VALUE, typed);
        dialog.ClickButton(Dlg::IDC_ATF_EXECUTE);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{qvtest::kInvalidDecimalValue});
        EXPECT_TRUE(dialog.IsDlgItemEnabled(Dlg::IDC_ATF_EXECUTE));
    }
    EXPECT_TRUE(aed.model.commands.empty());
    dialog.SetDlgItemText(Dlg::IDC_VALUE, "000123");
    dialog.ClickButton(Dlg::IDC_ATF_EXECUTE);
    ASSERT_EQ(aed.model.fixtureBlocks.size(), 1u);
    EXPECT_EQ(aed.model.fixtureBlocks[0], Bytes({0xA0, 5, 123, 0}));
}

TEST_F(ConsoleDialog, ExecuteWithoutACommandSelectedSaysSo) {
    dialog.ClickButton(Dlg::IDC_ATF_EXECUTE);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"No ATF command selected!"});
    EXPECT_TRUE(aed.model.commands.empty());
}

}  // namespace
