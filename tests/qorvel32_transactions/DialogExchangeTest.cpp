// This module's main dialog run modally, as a person has it, with the real progress meter: while
// the device is talked to, what the person does to the dialog reaches nothing; the meter and the
// baud message belong to the dialog; the meter's Cancel ends a transfer and dismisses a
// transfer error.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/CommandDialogs.h"
#include "common/maindialog/MainDialogIds.h"
#include "tests/support/MeterBehindMessages.h"
#include "tests/support/MeterWatch.h"
#include "tests/support/ModalPress.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qorvel::maindialog;
using qorvel::link::CMeterDlg;
using qorvel32::theApp;
using qorvel32::theComm;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kIdentify = 0x0C;
constexpr std::uint8_t kGet = 0x11;
constexpr std::uint8_t kSet = 0x12;
constexpr std::uint8_t kBatterySetting = 0x80;
constexpr const char* kGot = "Getting parameters was\nsuccessful.";
// A device that answers slowly: each reply comes this long after its command.
constexpr auto kSlowReply = std::chrono::milliseconds(700);
constexpr std::size_t kNotClicked = static_cast<std::size_t>(-1);

// Where the user cancels an operation, and what the device has taken by then.
struct CancelCase {
    const char* phase;
    std::size_t meter;   // the operation's meter that shows it, 1 for the first
    const char* status;  // what that meter shows
    Bytes commands;      // every command the operation got to the device
    bool cancelSequence; // a transfer under way ends with the cancel sequence; a pause sends none
    const char* percent = "";  // what that meter shows as its percentage, where it matters
};

class Qorvel32DialogExchange : public qvtest::Qorvel32TransactionTest {
protected:
    void SetUp() override {
        Qorvel32TransactionTest::SetUp();
        meters.Install();
        theComm.m_bBaudKnown = 0;
    }
    void TearDown() override {
        theComm.SetEventPump(nullptr);
        Qorvel32TransactionTest::TearDown();
    }

    // Runs the dialog modally with `work` as a handler of its own; ends it afterwards unless
    // something ended it before. The dialog's result.
    int RunModal(qorvel32::CQorvel9xDlg& dialog, std::function<void()> work) {
        QTimer::singleShot(0, [&dialog, work] {
            work();
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            dialog.EndDialog(99);
        });
        return dialog.DoModal();
    }
    void AtEachPump(std::function<void(CMeterDlg&)> atPump) { meters.AtEachPump(std::move(atPump)); }

    // The factory's battery dialog sends the lot number as a user does (the battery's type
    // first), and is closed.
    void SendLotNumber(std::uint32_t lot) {
        qorvel32::CBatterySettingDlg battery;
        QTimer::singleShot(0, [&battery, lot] {
            battery.SetDlgItemText(qorvel::factory::CBatterySettingDlg::IDC_LOT_NUMBER, std::to_string(lot));
            battery.ClickButton(platform::ui::IDOK);
            battery.EndDialog(platform::ui::IDCANCEL);
        });
        battery.DoModal();
    }

    // The device is pulled from the line, for good, at that moment of the operation's meter-th
    // meter (1 for the first that opens from now on).
    void PullDeviceAt(std::size_t meter, qvtest::MeterMoment moment) {
        meters.AtMoment(meterOwners.size() + meter, std::move(moment), [this](CMeterDlg&) {
            attached = false;
            port.HangUp();
        });
    }

    // The user cancels the operation that follows where the case says; what the host had
    // written by then is noted.
    void CancelWhere(const CancelCase& c) {
        commandsBefore = Commands().size();
        writtenAtClick = kNotClicked;
        meters.CancelAt(meterOwners.size() + c.meter, qvtest::MeterMoment{c.status, c.percent},
                        [this] { writtenAtClick = port.HostBytes().size(); });
    }
    // One message came, naming the lost device, and no meter was up behind it.
    void ExpectOnlyTheLossTold(const qvtest::MeterBehindMessages& behind) {
        ASSERT_EQ(recorder.Texts().size(), 1u);
        EXPECT_TRUE(recorder.Texts()[0].starts_with(qvtest::kDeviceLostText)) << recorder.Texts()[0];
        EXPECT_EQ(behind.upAtMessage, std::vector<bool>{false});
    }
    // The operation ended where the user cancelled it: nothing reached the device after it but the
    // cancel sequence, no message came, no meter and no link stayed.
    void ExpectEndedAtTheCancel(const CancelCase& c) {
        ASSERT_NE(writtenAtClick, kNotClicked) << "the meter never showed it";
        const Bytes all = Commands();
        EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(commandsBefore), all.end()), c.commands);
        const auto& wire = port.HostBytes();
        EXPECT_EQ(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(writtenAtClick), wire.end()),
                  c.cancelSequence ? Bytes(5, 0x18) : Bytes{});
        EXPECT_EQ(aed.legacyHandshakes, 0);
        EXPECT_TRUE(recorder.Texts().empty()) << recorder.Texts()[0];
        EXPECT_EQ(theComm.m_bMeterShown, 0);
        EXPECT_FALSE(theComm.IsCommEstablished());
    }

    qvtest::MeterWatch meters{theComm};
    std::size_t commandsBefore = 0;
    std::size_t writtenAtClick = kNotClicked;
    std::vector<const QWindow*>& meterOwners = meters.meterOwners;
    std::vector<const QWindow*>& baudOwners = meters.baudOwners;
};

TEST_F(Qorvel32DialogExchange, InputToTheDialogDuringAGetReachesNothing) {
    qorvel32::CQorvel9xDlg dialog(nullptr);
    bool poked = false;
    AtEachPump([&](CMeterDlg&) {
        if (poked) return;
        poked = true;
        qvtest::ClickNow(*dialog.GetDlgItem(IDC_GET));
        qvtest::PressKeyNow(*dialog.Window(), Qt::Key_Return);  // the default button is Exit
        qvtest::QueueClick(*dialog.GetDlgItem(IDC_GET));
    });
    qvtest::ModalPress location("&OK", "Get Option Parameters");  // the location choice
    const QWindow* dialogWindow = nullptr;
    const int ended = RunModal(dialog, [&] {
        dialogWindow = dialog.Window()->windowHandle();
        dialog.ClickButton(IDC_GET);
    });

    EXPECT_TRUE(poked);
    EXPECT_EQ(ended, 99) << "the dialog was ended under the get";
    EXPECT_EQ(location.Presses(), 1);
    EXPECT_EQ(Commands(), (Bytes{kIdentify, kGet, kIdentify}));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
    ASSERT_FALSE(meterOwners.empty());
    for (const QWindow* owner : meterOwners) EXPECT_EQ(owner, dialogWindow);
    ASSERT_EQ(baudOwners.size(), 1u);
    EXPECT_EQ(baudOwners[0], dialogWindow);
}

// The meter's Cancel while the get's reply comes in: the cancel sequence, no message of the
// transfer's own, nothing read.
TEST_F(Qorvel32DialogExchange, TheMetersCancelEndsTheGet) {
    qorvel32::CQorvel9xDlg dialog(nullptr);
    // The get's own meter, once its reply comes in.
    meters.CancelAt(2, "Receiving Parameters...");
    qvtest::ModalPress location("&OK", "Get Option Parameters");  // the location choice
    RunModal(dialog, [&] { dialog.ClickButton(IDC_GET); });

    EXPECT_EQ(meters.cancelClicks, 1);
    EXPECT_EQ(Commands(), (Bytes{kIdentify, kGet})) << "no identification after the get";
    const auto& wire = port.HostBytes();
    const Bytes cancel(5, 0x18);
    ASSERT_GE(wire.size(), cancel.size());
    EXPECT_TRUE(std::equal(cancel.begin(), cancel.end(), wire.end() - 5)) << "the cancel sequence, and nothing after";
    EXPECT_TRUE(recorder.Texts().empty()) << recorder.Texts()[0];
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// A transfer error waits in the meter until its Cancel is clicked; the get then ends.
TEST_F(Qorvel32DialogExchange, ATransferErrorInTheMeterIsDismissedByCancel) {
    qorvel32::CQorvel9xDlg dialog(nullptr);
    std::vector<std::string> errors;
    int clicks = 0;
    AtEachPump([&](CMeterDlg& meter) {
        const std::string status = meter.GetDlgItemText(CMeterDlg::IDC_STATUS);
        if (!status.starts_with("Error Code")) return;
        if (clicks++ == 0) errors.push_back(status);
        qvtest::ClickNow(*meter.GetDlgItem(CMeterDlg::IDC_CANCEL));
        if (clicks == 50) {
            ADD_FAILURE() << "the meter's Cancel did not end the wait";
            theComm.CloseMeter();  // so that the test goes on
        }
    });
    aed.faults.canReply = aedsim::kAlways;
    aed.faults.onlyCommand = kGet;
    qvtest::ModalPress location("&OK", "Get Option Parameters");  // the location choice
    const int ended = RunModal(dialog, [&] { dialog.ClickButton(IDC_GET); });

    EXPECT_EQ(ended, 99);
    EXPECT_EQ(errors, std::vector<std::string>{
                          "Error Code 22\n\nCommunications could not be established with the AED."});
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
    EXPECT_EQ(dialog.m_bGetFailed, 1);
}

// ---- a device that answers slowly: the user's Cancel ends the operation where it is given

TEST_F(Qorvel32DialogExchange, ASlowDevicesGetEndsWhereTheUserCancelsIt) {
    const CancelCase cases[] = {
        {"the identification about to go out", 1, "Sending Command...", {}, false},
        {"the identification's reply", 1, "Receiving AED Device ID...", {kIdentify}, true},
        {"the get command about to go out", 2, "Sending command...", {kIdentify}, false},
        {"the get's reply", 2, "Receiving Parameters...", {kIdentify, kGet}, true},
        {"the last identification's reply", 3, "Receiving AED Device ID...", {kIdentify, kGet, kIdentify}, true},
    };
    aed.faults.replyDelay = kSlowReply;
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.phase);
        qorvel32::CQorvel9xDlg dialog(nullptr);
        qvtest::ModalPress location("&OK", "Get Option Parameters");
        recorder.Clear();
        CancelWhere(c);
        RunModal(dialog, [&] { dialog.ClickButton(IDC_GET); });
        ExpectEndedAtTheCancel(c);
        EXPECT_EQ(dialog.m_bGetFailed, 1);
    }
}

// Until the record goes out a Cancel ends the set where it is given, with no second attempt.
TEST_F(Qorvel32DialogExchange, ASlowDevicesSetEndsWhereTheUserCancelsIt) {
    const CancelCase cases[] = {
        {"the identification's reply", 1, "Receiving AED Device ID...", {kIdentify}, true},
        {"the set command about to go out", 2, "Sending command...", {kIdentify}, false},
        {"the blocks being sent", 2, "Sending command...", {kIdentify}, true, "50%"},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.phase);
        qorvel32::CQorvel9xDlg dialog(nullptr);
        qvtest::ModalPress getLocation("&OK", "Get Option Parameters");
        qvtest::ModalPress setLocation("&OK", "Set Option Parameters");
        qvtest::ModalPress list("&OK", "Selectable Options");
        RunModal(dialog, [&] {
            dialog.ClickButton(IDC_GET);
            ASSERT_EQ(dialog.m_bGetFailed, 0);
            recorder.Clear();
            aed.faults.replyDelay = kSlowReply;
            CancelWhere(c);
            dialog.ClickButton(IDC_SET);
            aed.faults.replyDelay = {};
        });
        ExpectEndedAtTheCancel(c);
        EXPECT_EQ(list.Presses(), 1) << "one attempt";
    }
}

// Once the record is out the AED may hold it: the set takes no Cancel (a click on the grey button
// and Escape do nothing), from the acknowledgement of its end and the "Completed!" of the sending
// through the verification, and runs on to tell what the AED holds.
TEST_F(Qorvel32DialogExchange, ASlowDevicesSetTakesNoCancelOnceItsRecordIsOut) {
    const qvtest::MeterMoment moments[] = {
        {"Sending command...", "100%"},  // the end of the record awaits the AED's acknowledgement
        {"Completed!"},
        {"Receiving Verification..."},
    };
    for (const qvtest::MeterMoment& moment : moments) {
        SCOPED_TRACE(moment.status + " " + moment.percent);
        qorvel32::CQorvel9xDlg dialog(nullptr);
        qvtest::ModalPress getLocation("&OK", "Get Option Parameters");
        qvtest::ModalPress setLocation("&OK", "Set Option Parameters");
        qvtest::ModalPress list("&OK", "Selectable Options");
        Bytes setCommands;
        meters.cancelClicks = meters.cancelsTaken = 0;
        RunModal(dialog, [&] {
            dialog.ClickButton(IDC_GET);
            ASSERT_EQ(dialog.m_bGetFailed, 0);
            recorder.Clear();
            aed.faults.replyDelay = kSlowReply;
            aed.faults.ignoreEots = 2;  // the AED is slow to take the end of the record too
            aed.faults.onlyCommand = kSet;
            const std::size_t before = Commands().size();
            meters.CancelAt(meterOwners.size() + 2, moment, [this] {
                qvtest::PressKeyNow(*meters.current->Window(), Qt::Key_Escape);
            });
            dialog.ClickButton(IDC_SET);
            aed.faults = {};
            const Bytes all = Commands();
            setCommands.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        });
        EXPECT_EQ(meters.cancelClicks, 1) << "the meter never showed it";
        EXPECT_EQ(meters.cancelsTaken, 0);
        EXPECT_EQ(setCommands, (Bytes{kIdentify, kSet}));
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The setting of parameters was\nsuccessful."});
        EXPECT_EQ(list.Presses(), 1) << "one attempt";
        EXPECT_EQ(theComm.m_bMeterShown, 0);
    }
}

// An AED that never answers the set whose record it took: the wait ends with the transfer error
// in the meter within its time-out, and the set with its failure message. After the user's Cancel
// (given while the set took none) nothing is written again; without it the set is tried once more.
TEST_F(Qorvel32DialogExchange, ASetWhoseAedNeverAnswersEndsWithItsErrorAndAfterACancelIsNotTriedAgain) {
    for (const bool cancelGiven : {true, false}) {
        SCOPED_TRACE(cancelGiven ? "Escape pressed in the wait" : "no Cancel");
        qorvel32::CQorvel9xDlg dialog(nullptr);
        qvtest::ModalPress getLocation("&OK", "Get Option Parameters");
        qvtest::ModalPress setLocation("&OK", "Set Option Parameters");
        qvtest::ModalPress list("&OK", "Selectable Options");
        qvtest::MeterWatch::ErrorsClosed seen;
        bool setting = false;
        meters.EscapeAndCloseErrors(cancelGiven ? "Receiving Verification..." : "", setting, seen);
        Bytes setCommands;
        RunModal(dialog, [&] {
            dialog.ClickButton(IDC_GET);
            ASSERT_EQ(dialog.m_bGetFailed, 0);
            recorder.Clear();
            aed.faults.noReply = true;
            aed.faults.onlyCommand = kSet;
            const std::size_t before = Commands().size();
            setting = true;
            dialog.ClickButton(IDC_SET);
            setting = false;
            aed.faults = {};
            const Bytes all = Commands();
            setCommands.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        });
        EXPECT_EQ(seen.escaped, cancelGiven);
        const std::string noReply = "Error Code 25\n\nCommunications could not be established with the AED.";
        EXPECT_EQ(seen.errors, std::vector<std::string>(cancelGiven ? 1 : 2, noReply));
        EXPECT_EQ(std::count(setCommands.begin(), setCommands.end(), kSet), cancelGiven ? 1 : 2);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                        "Error Code 42\n\nAn error has occurred while verifying data received from AED."});
        EXPECT_EQ(theComm.m_bMeterShown, 0);
        EXPECT_FALSE(theComm.IsCommEstablished());
    }
}

// A set that has been verified has nothing left to cancel: its closing "Completed!" takes no
// Cancel (nor Escape), and the set ends with its success message.
TEST_F(Qorvel32DialogExchange, TheSetsClosingCompletedTakesNoCancel) {
    qorvel32::CQorvel9xDlg dialog(nullptr);
    qvtest::ModalPress getLocation("&OK", "Get Option Parameters");
    qvtest::ModalPress setLocation("&OK", "Set Option Parameters");
    qvtest::ModalPress list("&OK", "Selectable Options");
    Bytes setCommands;
    RunModal(dialog, [&] {
        dialog.ClickButton(IDC_GET);
        ASSERT_EQ(dialog.m_bGetFailed, 0);
        recorder.Clear();
        const std::size_t before = Commands().size();
        meters.CancelAt(meterOwners.size() + 2, qvtest::MeterMoment{"Completed!", "", "Receiving Verification..."},
                        [this] { qvtest::PressKeyNow(*meters.current->Window(), Qt::Key_Escape); });
        dialog.ClickButton(IDC_SET);
        const Bytes all = Commands();
        setCommands.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    });
    EXPECT_EQ(meters.cancelClicks, 1) << "the meter never showed it";
    EXPECT_EQ(meters.cancelsTaken, 0);
    EXPECT_EQ(setCommands, (Bytes{kIdentify, kSet}));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The setting of parameters was\nsuccessful."});
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// The battery lot number goes after the battery's type, in an exchange of its own: a cancel of
// the type's exchange sends no lot number.
TEST_F(Qorvel32DialogExchange, ASlowDevicesBatteryTypeCancelledSendsNoLotNumber) {
    const CancelCase cases[] = {
        {"the identification's reply", 1, "Receiving AED Device ID...", {kIdentify}, true},
        {"the type word's reply", 2, "Receiving Verification...", {kIdentify, kBatterySetting}, true},
    };
    aed.faults.replyDelay = kSlowReply;
    theApp.m_bFactory = 1;
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.phase);
        recorder.Clear();
        theComm.m_bBaudKnown = 0;
        aed.model.lotNumber = 0;
        CancelWhere(c);
        SendLotNumber(4711);
        ExpectEndedAtTheCancel(c);
        EXPECT_EQ(aed.model.lotNumber, 0u);
    }
}

// A device pulled while the set's verification is awaited: one message names the loss, with no
// meter behind it, and the set ends there (no second attempt, no closing message).
TEST_F(Qorvel32DialogExchange, ADevicePulledDuringTheVerificationGivesOneMessage) {
    qorvel32::CQorvel9xDlg dialog(nullptr);
    qvtest::ModalPress getLocation("&OK", "Get Option Parameters");
    qvtest::ModalPress setLocation("&OK", "Set Option Parameters");
    qvtest::ModalPress list("&OK", "Selectable Options");
    qvtest::MeterBehindMessages behind{theComm};
    Bytes setCommands;
    RunModal(dialog, [&] {
        dialog.ClickButton(IDC_GET);
        ASSERT_EQ(dialog.m_bGetFailed, 0);
        recorder.Clear();
        behind.upAtMessage.clear();
        aed.faults.replyDelay = kSlowReply;
        const std::size_t before = Commands().size();
        PullDeviceAt(2, {"Receiving Verification..."});
        dialog.ClickButton(IDC_SET);
        const Bytes all = Commands();
        setCommands.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    });

    EXPECT_EQ(setCommands, (Bytes{kIdentify, kSet})) << "one attempt";
    ExpectOnlyTheLossTold(behind);
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// A device pulled while the battery type's reply is awaited: one message names the loss, with no
// meter behind it, and no lot number is tried.
TEST_F(Qorvel32DialogExchange, ADevicePulledDuringTheBatteryTypeGivesOneMessage) {
    theApp.m_bFactory = 1;
    qvtest::MeterBehindMessages behind{theComm};
    aed.faults.replyDelay = kSlowReply;
    PullDeviceAt(2, {"Receiving Verification..."});
    SendLotNumber(4711);

    EXPECT_FALSE(attached) << "the meter never showed it";
    EXPECT_EQ(Commands(), (Bytes{kIdentify, kBatterySetting}));
    ExpectOnlyTheLossTold(behind);
    EXPECT_EQ(aed.model.lotNumber, 0u);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// A run the user cancels in the meter, at its identification or once its command reached the AED,
// fails (status 3) and its log says it was cancelled; nothing reached the AED after the cancel
// sequence, and the get wrote no file.
TEST_F(Qorvel32DialogExchange, ACancelledAutomationRunFailsAndItsLogSaysSo) {
    struct Case {
        const char* line;
        CancelCase cancel;
    };
    constexpr std::uint8_t kMbat = 0x69;
    const Case cases[] = {
        {"1 got.txt 1", {"the get's identification", 1, "Receiving AED Device ID...", {kIdentify}, true}},
        {"1 got.txt 1", {"the get's reply", 2, "Receiving Parameters...", {kIdentify, kGet}, true}},
        {"2 aed.txt 1", {"the set's identification", 1, "Receiving AED Device ID...", {kIdentify}, true}},
        {"7 x 1", {"the MBat test's identification", 1, "Receiving AED Device ID...", {kIdentify}, true}},
        {"7 x 1", {"the MBat test's reply", 2, "Receiving Verification...", {kIdentify, kMbat}, true}},
    };
    theApp.m_pErrLog = nullptr;  // each run opens its own log
    log.Close();
    theApp.m_bSilent = 1;
    ASSERT_EQ(theApp.RunCommandLine("1 aed.txt 1"), 0) << cwd.Read("CmdErrLog.txt");
    const auto stored = aed.model.parameters;
    aed.faults.replyDelay = kSlowReply;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + ": " + c.cancel.phase);
        std::filesystem::remove(cwd / "got.txt");
        theComm.m_bBaudKnown = 0;
        CancelWhere(c.cancel);
        EXPECT_EQ(theApp.RunCommandLine(c.line), 3);
        ExpectEndedAtTheCancel(c.cancel);
        const std::string logText = cwd.Read("CmdErrLog.txt");
        EXPECT_NE(logText.find("The user cancelled the run in the progress meter: the command did not run to its "
                               "end.\r\n"),
                  std::string::npos)
            << logText;
        EXPECT_FALSE(std::filesystem::exists(cwd / "got.txt"));
        EXPECT_EQ(aed.model.parameters, stored);
    }
}

}  // namespace
