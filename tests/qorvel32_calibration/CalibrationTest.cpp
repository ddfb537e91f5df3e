// The calibration data against the simulated AED: the round trip through the calibration file,
// a set the AED refuses (status word 4) or stores otherwise, a failed receive, the status lines
// as a table, the file byte for byte, and the files and edits that send nothing.
#include "tests/qorvel32_calibration/CalibrationFixture.h"

#include "Qorvel32/CCalibrationData.h"
#include "Qorvel32/CalibrationCommand.h"
#include "Qorvel32/CalibrationFile.h"

#include <QApplication>
#include <QWidget>

#include <fstream>
#include <optional>

namespace {

using namespace qorvel32;
using Values = CalibrationValues;
using D = CCalibrationData;

class Qorvel32Calibration : public qvtest::CalibrationDevice {
protected:
    std::string CalFile() const { return (dir / "cal.txt").string(); }
    void WriteCalFile(const std::string& text) const { dir.Write("cal.txt", text); }
    // An old reply block left in a temporary file: the values and a status word of 0.
    void LeaveOldReply(const std::string& name, const Values& values) const {
        const auto block = CalibrationBlock(values);
        dir.Write(name, std::string(block.begin(), block.end()));
    }
    static Values Edits(const D& dialog) {
        Values v{};
        const int ids[] = {D::IDC_OPERATION_WEIGHT, D::IDC_SHOCK_CHARGES_WEIGHT, D::IDC_STANDBY_DAYS_WEIGHT,
                           D::IDC_PHASE1_CAPACITANCE, D::IDC_ECG_ADC_OFFSET};
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::int16_t>(std::stoi(dialog.GetDlgItemText(ids[i])));
        return v;
    }
    static void Type(D& dialog, const Values& v) {
        const int ids[] = {D::IDC_OPERATION_WEIGHT, D::IDC_SHOCK_CHARGES_WEIGHT, D::IDC_STANDBY_DAYS_WEIGHT,
                           D::IDC_PHASE1_CAPACITANCE, D::IDC_ECG_ADC_OFFSET};
        for (std::size_t i = 0; i < v.size(); ++i) dialog.SetDlgItemText(ids[i], std::to_string(v[i]));
    }
    // The window, with the focus its opening gives an edit already dealt with (the user then
    // works the buttons, which take the focus from the edits).
    static bool Open(D& dialog) {
        if (!dialog.Create()) return false;
        QApplication::processEvents();
        return true;
    }
    // The text of a status line, or "hidden".
    std::string Line(const D& dialog, int id) const {
        return dialog.IsDlgItemVisible(id) ? dialog.GetDlgItemText(id) : "hidden";
    }
    std::string Text(unsigned id) const { return theApp.LoadText(id); }
};

std::string FileOf(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + "\t#m_BattOperateWgt\r\n";
    return text;
}

// Mode 3 writes the AED's values byte for byte, negative ones in signed decimal; mode 4 sends a
// file's values, each at its word of the block, and the AED's answer proves them.
TEST_F(Qorvel32Calibration, RoundTripThroughTheCalibrationFile) {
    Silent();
    Store({-12, 323, -1, -32768, 32767});
    EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeGetToFile), 1);
    EXPECT_EQ(dir.Read("cal.txt"),
              "-12\t#m_BattOperateWgt\r\n323\t#m_BattOperateWgt\r\n-1\t#m_BattOperateWgt\r\n"
              "-32768\t#m_BattOperateWgt\r\n32767\t#m_BattOperateWgt\r\n");

    WriteCalFile(FileOf({1286, 323, 5469, 470, -20}));
    aed.model.calibration.fill(0xEE);  // what the set does not send stays as it was
    EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeSetFromFile), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{26, 27}));
    const auto& m = aed.model.calibration;
    EXPECT_EQ(std::vector<int>(m.begin(), m.begin() + 8), (std::vector<int>{0x43, 0x01, 0x06, 0x05, 0x5D, 0x15, 0, 0}));
    EXPECT_EQ(std::vector<int>(m.begin() + 30, m.begin() + 38), (std::vector<int>{0, 0, 0xD6, 0x01, 0xEC, 0xFF, 0, 0}));
    EXPECT_EQ(Log(), "") << "a verified set reports nothing";
    EXPECT_EQ(theApp.m_nResult, 0);

    EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeGetToFile), 1);
    EXPECT_EQ(dir.Read("cal.txt"), FileOf({1286, 323, 5469, 470, -20}));
    // Another mode does nothing.
    EXPECT_EQ(RunCalibrationCommand(CalFile(), 5), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{26, 27, 26}));
}

// A status word other than 0: message 82 with the word, in the dialog and in the log alike.
TEST_F(Qorvel32Calibration, StatusFourIsReportedAndNothingStored) {
    const Values old{1, 2, 3, 4, 5}, sent{1286, 323, 5469, 470, 20};
    const std::string message =
        "Error Code 82\n\nStorage of the specified calibration data FAILED.\nAED error code: 0x00000004\n\n"
        "The data values received from the AED will be displayed.";
    Store(old);
    aed.model.calibrationStatus = 4;
    {
        D dialog;
        ASSERT_TRUE(Open(dialog));
        Type(dialog, sent);
        dialog.ClickButton(D::IDC_SET);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{message});
        EXPECT_EQ(Line(dialog, D::IDC_BATTERY_STATUS), "hidden");
        EXPECT_EQ(Line(dialog, D::IDC_BIPHASIC_STATUS), "hidden");
        EXPECT_EQ(Edits(dialog), old) << "the edits show what the AED holds";
        dialog.DestroyWindow();
    }
    EXPECT_EQ(Stored(), old);

    Silent();
    WriteCalFile(FileOf({1286, 323, 5469, 470, 20}));
    EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeSetFromFile), 1);
    EXPECT_NE(Log().find("AED error code: 0x00000004"), std::string::npos) << Log();
    EXPECT_GE(theApp.m_nResult, 3);
    EXPECT_EQ(Stored(), old);
}

// An AED that stores other values than it was sent: the dialog's lines say so, and without a
// window the log names what was sent and what is stored.
TEST_F(Qorvel32Calibration, OtherValuesStoredAreAFailure) {
    aed.model.calibrationStoresOther = true;
    Silent();
    WriteCalFile(FileOf({1286, 323, 5469, 470, 20}));
    EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeSetFromFile), 1);
    EXPECT_EQ(Stored(), (Values{1287, 324, 5470, 471, 21}));
    EXPECT_EQ(Log(),
              "The calibration data stored in the AED does NOT MATCH the values sent.\nSent: 1286 323 5469 470 20\n"
              "Stored: 1287 324 5470 471 21\r\n");
    EXPECT_GE(theApp.m_nResult, 3);
}

// No reply is judged when the receive failed: neither the block the set sent nor a reply an
// earlier exchange left in the file shows up as the AED's answer.
TEST_F(Qorvel32Calibration, AFailedReceiveJudgesNoReply) {
    const Values typed{1286, 323, 5469, 470, 20}, old{7, 7, 7, 7, 7};
    for (std::uint8_t lost : {CMD_SET_CALIBRATION, CMD_GET_CALIBRATION}) {
        SCOPED_TRACE(int{lost});
        recorder.Clear();
        aed.faults.emptyReplyTo = lost;
        // A reply of an earlier exchange that would pass for an accepted set or a get.
        LeaveOldReply("Errora1.tmp", typed);
        LeaveOldReply("Parama1.tmp", old);
        D dialog;
        ASSERT_TRUE(Open(dialog));
        Type(dialog, typed);
        dialog.ClickButton(lost == CMD_SET_CALIBRATION ? D::IDC_SET : D::IDC_GET);
        EXPECT_FALSE(recorder.Texts().empty()) << "the link reports the failed transfer";
        EXPECT_EQ(Edits(dialog), typed);
        EXPECT_EQ(dialog.m_values, (lost == CMD_SET_CALIBRATION ? typed : Values{}));
        if (lost == CMD_SET_CALIBRATION) {
            EXPECT_EQ(Line(dialog, D::IDC_BATTERY_STATUS), Text(6734));
            EXPECT_EQ(Line(dialog, D::IDC_BIPHASIC_STATUS), "hidden");
        } else {
            EXPECT_EQ(Line(dialog, D::IDC_BATTERY_STATUS), "");
            EXPECT_EQ(Line(dialog, D::IDC_BIPHASIC_STATUS), "");
        }
        dialog.DestroyWindow();
    }
    // Without a window a set that got no answer is a failure in the log, and a get that got
    // none writes no file.
    aed.faults.emptyReplyTo = CMD_SET_CALIBRATION;
    Silent();
    WriteCalFile(FileOf({1, 2, 3, 4, 5}));
    EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeSetFromFile), 1);
    EXPECT_FALSE(Log().empty());
    EXPECT_EQ(Log().find("ACCEPTED"), std::string::npos);
    aed.faults.emptyReplyTo = CMD_GET_CALIBRATION;
    WriteCalFile("kept");
    EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeGetToFile), 0);
    EXPECT_EQ(dir.Read("cal.txt"), "kept");
}

// The status lines after a get and a set, by what the AED holds and answers.
TEST_F(Qorvel32Calibration, StatusLines) {
    struct Case {
        const char* name;
        bool set;
        bool storesOther;
        Values values;  // stored before a get, typed before a set
        unsigned battery, biphasic;
    };
    const Case cases[] = {
        {"get of both groups", false, false, {1286, 323, 5469, 470, 20}, 6739, 6740},
        {"get of zeros", false, false, {0, 0, 0, 0, 0}, 6735, 6738},
        {"get whose sums are 0", false, false, {5, -5, 0, 7, -7}, 6735, 6738},
        {"get of the offset alone", false, false, {0, 0, 1, 0, 20}, 6739, 6740},
        {"set stored as sent", true, false, {1286, 323, 5469, 470, 20}, 6733, 6736},
        {"set whose battery sum is 0, capacitance 0", true, false, {5, -5, 0, 0, 20}, 6734, 6737},
        {"set stored otherwise", true, true, {1286, 323, 5469, 470, 20}, 6742, 6743},
        {"set stored otherwise to capacitance 0", true, true, {-1, 0, 0, -1, 5}, 6742, 6737},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aed.model.calibrationStoresOther = c.storesOther;
        aed.model.calibration = {};
        if (!c.set) Store(c.values);
        D dialog;
        ASSERT_TRUE(Open(dialog));
        EXPECT_EQ(Line(dialog, D::IDC_BATTERY_STATUS), "hidden");
        EXPECT_EQ(Line(dialog, D::IDC_BIPHASIC_STATUS), "hidden");
        if (c.set) {
            Type(dialog, c.values);
            dialog.ClickButton(D::IDC_SET);
        } else {
            dialog.ClickButton(D::IDC_GET);
        }
        EXPECT_EQ(Line(dialog, D::IDC_BATTERY_STATUS), Text(c.battery));
        EXPECT_EQ(Line(dialog, D::IDC_BIPHASIC_STATUS), Text(c.biphasic));
        EXPECT_EQ(Edits(dialog), Stored()) << "the edits show what the AED answered";
        EXPECT_TRUE(recorder.Texts().empty());
        dialog.DestroyWindow();
    }
}

// The lines' texts are the module's.
TEST_F(Qorvel32Calibration, StatusLineTexts) {
    EXPECT_EQ(Text(6742), "The displayed battery data was stored in the AED.\nThis data does NOT MATCH the values sent.");
    EXPECT_EQ(Text(6737),
              "The specified biphasic data was NOT ACCEPTED by the AED.\nThe AED may not be a biphasic device.");
    EXPECT_EQ(CalibrationLinesAfterSet({1, 1, 1, 1, 1}, {1, 1, 2, 1, 1}), (std::pair<unsigned, unsigned>{6742, 6736}));
    EXPECT_EQ(CalibrationLinesAfterSet({1, 1, 1, 1, 1}, {1, 1, 1, 1, 2}), (std::pair<unsigned, unsigned>{6733, 6743}));
}

// A file without five values sends nothing and says which line holds none.
TEST_F(Qorvel32Calibration, AFileWithoutFiveValuesSendsNothing) {
    const struct {
        const char* name;
        std::string text;
        int line;
    } cases[] = {
        {"three lines", FileOf({1, 2, 3}), 4},
        {"a word", FileOf({1}) + "twelve\t#m_BattOperateWgt\r\n" + FileOf({3, 4, 5}), 2},
        {"digits and letters", FileOf({1, 2, 3, 4}) + "12a\t#m_BattOperateWgt\r\n", 5},
        {"beyond 16 bits", FileOf({70000, 2, 3, 4, 5}), 1},
        {"below 16 bits", FileOf({1, 2, -32769, 4, 5}), 3},
        {"no mark", "1\r\n" + FileOf({2, 3, 4, 5}), 1},
        {"no value before the mark", FileOf({1, 2}) + "\t#m_BattOperateWgt\r\n" + FileOf({4, 5}), 3},
        {"no tab before the mark", FileOf({1, 2, 3}) + "4#m_BattOperateWgt\r\n" + FileOf({5}), 4},
        {"blanks for the tab", FileOf({1}) + "2  #m_BattOperateWgt\r\n" + FileOf({3, 4, 5}), 2},
        {"empty", "", 1},
    };
    Silent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Close();
        ASSERT_TRUE(log.Open(dir / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        WriteCalFile(c.text);
        EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeSetFromFile), 0);
        EXPECT_EQ(Log(), "Line " + std::to_string(c.line) +
                             " of the calibration file does not hold a value from -32768 to 32767.\nNothing was sent.\r\n");
        EXPECT_TRUE(aed.model.commands.empty());
    }
}

// A file that goes on after its fifth line is not one this module wrote (two files run together,
// a sixth value): nothing is sent, and the log names the line too many.
TEST_F(Qorvel32Calibration, AFileWithMoreThanFiveLinesSendsNothing) {
    Silent();
    for (const std::string& text : {FileOf({1, 2, 3, 4, 5, 6}), FileOf({1, 2, 3, 4, 5}) + FileOf({1, 2, 3, 4, 5}),
                                    FileOf({1, 2, 3, 4, 5}) + "\r\n"}) {
        log.Close();
        ASSERT_TRUE(log.Open(dir / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        WriteCalFile(text);
        EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeSetFromFile), 0);
        EXPECT_EQ(Log(), "The calibration file goes on after its last line: line 6 is one too many.\nNothing was sent.\r\n");
        EXPECT_TRUE(aed.model.commands.empty());
    }
}

// The files are the user's: reached through their symbolic links; a file that cannot take its
// lines whole (a full disk; /dev/full stands in) is reported and is no success.
TEST_F(Qorvel32Calibration, TheFileThroughALinkAndOnAFullDisk) {
    Silent();
    Store({1, 2, 3, 4, 5});
    std::filesystem::create_directory(dir / "elsewhere");
    std::filesystem::create_symlink(dir / "elsewhere" / "cal.txt", dir / "link.txt");
    EXPECT_EQ(RunCalibrationCommand((dir / "link.txt").string(), D::kModeGetToFile), 1) << Log();
    EXPECT_EQ(dir.Read("elsewhere/cal.txt"), FileOf({1, 2, 3, 4, 5}));
    dir.Write("elsewhere/cal.txt", FileOf({6, 7, 8, 9, 10}));
    EXPECT_EQ(RunCalibrationCommand((dir / "link.txt").string(), D::kModeSetFromFile), 1) << Log();
    EXPECT_EQ(Stored(), (Values{6, 7, 8, 9, 10}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Log(), "");

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(RunCalibrationCommand("/dev/full", D::kModeGetToFile), 0);
    EXPECT_EQ(Log(), "/dev/full was not written whole: No space left on device.\r\n");
    EXPECT_GE(theApp.m_nResult, 3);
}

TEST_F(Qorvel32Calibration, WhatALineHolds) {
    const struct {
        const char* line;
        std::optional<int> value;
    } cases[] = {
        {"-12\t#m_BattOperateWgt", -12}, {"+7 \t#m_BattOperateWgt", 7}, {"  5 \t#any key", 5},
        {"32767\t#", 32767},           {"-32768\t#k", -32768},        {"1#2\t#k", std::nullopt},
        {"+-5\t#k", std::nullopt},     {"0x10\t#k", std::nullopt},    {"5", std::nullopt},
        // The value is what stands before the last mark, less the tab before that mark.
        {"  5  #any key", std::nullopt}, {"12#k", std::nullopt},     {"5\t#k\t#k", std::nullopt},
        {"#k", std::nullopt},            {"\t#k", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = CalibrationLineValue(c.line);
        EXPECT_EQ(value ? std::optional<int>(*value) : std::nullopt, c.value) << c.line;
    }
}

// No AED: mode 3 writes no file (a file of zeros would be stored into the AED by mode 4).
TEST_F(Qorvel32Calibration, NoDeviceLeavesNoFile) {
    portPresent = false;
    Silent();
    EXPECT_EQ(RunCalibrationCommand(CalFile(), D::kModeGetToFile), 0);
    EXPECT_FALSE(std::filesystem::exists(CalFile()));
    EXPECT_FALSE(Log().empty()) << "the link says why";
    EXPECT_GE(theApp.m_nResult, 3);
}

TEST_F(Qorvel32Calibration, AFileThatCannotBeOpened) {
    Silent();
    EXPECT_EQ(RunCalibrationCommand((dir / "none" / "cal.txt").string(), D::kModeSetFromFile), 0);
    EXPECT_EQ(Log(), "Failed to open specified calibration file to read\r\n");
    EXPECT_TRUE(aed.model.commands.empty());
    Store({1, 2, 3, 4, 5});
    EXPECT_EQ(RunCalibrationCommand((dir / "none" / "cal.txt").string(), D::kModeGetToFile), 0);
    EXPECT_EQ(Log(), "Failed to open specified calibration file to read\r\nFailed to open specified file to write\r\n");
}

// A command file that cannot be created: message 53, and the AED gets no command.
TEST_F(Qorvel32Calibration, ACommandFileThatCannotBeCreatedShows53) {
    theDoc.m_paramFilePath = (dir / "none" / "Parama1.tmp").string();
    for (int button : {D::IDC_SET, D::IDC_GET}) {
        SCOPED_TRACE(button);
        recorder.Clear();
        D dialog;
        ASSERT_TRUE(Open(dialog));
        dialog.ClickButton(button);
        EXPECT_EQ(recorder.Texts(),
                  std::vector<std::string>{"Error Code 53\n\nThe binary part of requested file\ncould not be opened!"});
        EXPECT_TRUE(Commands().empty());
        EXPECT_FALSE(theComm.HasOpenPort()) << "the link is ended";
        dialog.DestroyWindow();
    }
}

// An edit that does not hold a 16-bit number is refused before anything is sent.
TEST_F(Qorvel32Calibration, AnEditWithoutANumberSendsNothing) {
    for (const char* text : {"", "abc", "40000", "1.5"}) {
        SCOPED_TRACE(text);
        recorder.Clear();
        D dialog;
        ASSERT_TRUE(Open(dialog));
        dialog.SetDlgItemText(D::IDC_ECG_ADC_OFFSET, text);
        dialog.ClickButton(D::IDC_SET);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Please enter an integer between -32768 and 32767."});
        EXPECT_TRUE(aed.model.commands.empty());
        dialog.DestroyWindow();
    }
}

// The dialog as the main dialog's button opens it: its caption and start values; a status line
// goes when the user works on its group.
TEST_F(Qorvel32Calibration, OpensWithTheStartValuesAndHidesALineOnFocus) {
    D dialog;
    dialog.m_values = {1286, 323, 5469, 0, 20};
    ASSERT_TRUE(Open(dialog));
    EXPECT_EQ(dialog.GetWindowText(), "Calibration Data");
    EXPECT_EQ(Edits(dialog), (Values{1286, 323, 5469, 0, 20}));
    Store({1, 2, 3, 4, 5});
    dialog.ClickButton(D::IDC_GET);
    ASSERT_EQ(Line(dialog, D::IDC_BATTERY_STATUS), Text(6739));
    ASSERT_EQ(Line(dialog, D::IDC_BIPHASIC_STATUS), Text(6740));
    dialog.Window()->activateWindow();
    dialog.SetFocusTo(D::IDC_PHASE1_CAPACITANCE);
    QApplication::processEvents();
    EXPECT_EQ(Line(dialog, D::IDC_BIPHASIC_STATUS), "hidden");
    EXPECT_EQ(Line(dialog, D::IDC_BATTERY_STATUS), Text(6739));
    dialog.SetFocusTo(D::IDC_STANDBY_DAYS_WEIGHT);
    QApplication::processEvents();
    EXPECT_EQ(Line(dialog, D::IDC_BATTERY_STATUS), "hidden");
    dialog.DestroyWindow();
}

}  // namespace
