// The main dialog run modally, as a person has it, with the real progress meter: while the
// device is talked to, what the person does to the dialog reaches nothing and is not replayed
// afterwards; the meter and the baud message belong to the dialog; the meter's Cancel works in
// every state the meter waits in.
#include "tests/transactions/ModuleTransactionFixture.h"

#include "Qorvel10/CQorvel10x.h"
#include "Qorvel10/CommandDialogs.h"
#include "Qorvel10/ModuleCommandHost.h"
#include "platform/com/ComObject.h"
#include "common/identifiers/CUserBattID.h"
#include "common/maindialog/MainDialogIds.h"
#include "tests/support/MeterBehindMessages.h"
#include "tests/support/MeterWatch.h"
#include "tests/support/ModalPress.h"
#include "tests/support/WindowInput.h"
#include "tests/support/WindowSystemInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qorvel::maindialog;
using qorvel::link::CMeterDlg;
using qorvel10::theApp;
using qorvel10::theComm;
using qorvel10::theDoc;
using qvtest::kGet;
using qvtest::kIdentify;
using qvtest::kSet;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kGetSucceeded = "Getting parameters was\nsuccessful.";
// A wait that clicks on Cancel this often did not take the clicks.
constexpr int kClicksAtMost = 50;
constexpr const char* kShortReply = "Error Code 42\n\nAn error has occurred while verifying data received from AED.";
constexpr const char* kSetSucceeded = "The setting of parameters was\nsuccessful.";
constexpr std::uint8_t kBatterySetting = 0x80;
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
};

class DialogExchange : public qvtest::ModuleTransactionTest {
protected:
    void SetUp() override {
        ModuleTransactionTest::SetUp();
        meters.Install();  // the real meter on the (offscreen) window system
        theComm.m_bBaudKnown = 0;
    }
    qorvel::link::CComm::MeterFactory MeterFactory() { return meters.Factory(); }
    void TearDown() override {
        theComm.SetEventPump(nullptr);
        ModuleTransactionTest::TearDown();
    }

    // Runs the dialog modally; `work` runs once it is up, as a handler of its own would, and
    // the dialog is ended afterwards unless something ended it before. The dialog's result.
    int RunModal(qorvel10::CQorvelDlg& dialog, std::function<void()> work) {
        dialog.SetVersionSource([](int* major, int* minor) {
            *major = 10;
            *minor = 5;
        });
        QTimer::singleShot(0, [&dialog, work] {
            work();
            // What the toolkit still holds is dispatched, as the dialog's own loop would.
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            dialog.EndDialog(99);
        });
        return dialog.DoModal();
    }

    void AtEachPump(std::function<void(CMeterDlg&)> atPump) { meters.AtEachPump(std::move(atPump)); }

    // The factory's battery dialog sends the lot number as a user does (the battery's type
    // first), and is closed.
    void SendLotNumber(std::uint32_t lot) {
        qorvel10::CBatterySettingDlg battery;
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
        meters.CancelAt(meterOwners.size() + c.meter, c.status, [this] { writtenAtClick = port.HostBytes().size(); });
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

// Get clicked twice and Return pressed while the get runs: one get reaches the device, the
// dialog stays, and a click made as the get ends is not replayed once it is over. The meter and
// the baud message belong to the dialog.
TEST_F(DialogExchange, InputToTheDialogDuringAGetReachesNothing) {
    qorvel10::CQorvelDlg dialog(nullptr);
    bool poked = false;
    AtEachPump([&](CMeterDlg&) {
        if (poked) return;
        poked = true;
        qvtest::ClickNow(*dialog.GetDlgItem(IDC_GET));
        qvtest::ClickNow(*dialog.GetDlgItem(IDC_GET));
        qvtest::PressKeyNow(*dialog.Window(), Qt::Key_Return);  // the default button is Exit
        qvtest::QueueClick(*dialog.GetDlgItem(IDC_GET));        // for the link's next dispatch
    });
    // A click made while the closing message is up, still queued when the get is over.
    auto recorded = platform::ui::SetMessageBoxHandler(nullptr);
    bool queuedAtMessage = false;
    platform::ui::SetMessageBoxHandler([&](const std::string& text, const std::string& caption, unsigned style) {
        if (!std::exchange(queuedAtMessage, true)) qvtest::QueueClick(*dialog.GetDlgItem(IDC_GET));
        return recorded(text, caption, style);
    });
    const QWindow* dialogWindow = nullptr;
    const int ended = RunModal(dialog, [&] {
        dialogWindow = dialog.Window()->windowHandle();
        dialog.ClickButton(IDC_GET);
    });
    platform::ui::SetMessageBoxHandler(recorded);

    EXPECT_TRUE(poked);
    EXPECT_EQ(ended, 99) << "the dialog was ended under the get";
    EXPECT_EQ(Commands(), (Bytes{kIdentify, kGet, kIdentify}));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGetSucceeded});
    ASSERT_EQ(meterOwners.size(), 3u);
    for (const QWindow* owner : meterOwners) EXPECT_EQ(owner, dialogWindow);
    ASSERT_EQ(baudOwners.size(), 1u);
    EXPECT_EQ(baudOwners[0], dialogWindow);
}

// The meter's Cancel, clicked while the get's reply arrives: the transfer sends the cancel
// sequence and ends without a message of its own; the get reads nothing.
TEST_F(DialogExchange, TheMetersCancelEndsTheGet) {
    qorvel10::CQorvelDlg dialog(nullptr);
    // The get's own meter, not the identification's, once the reply comes in.
    meters.CancelAt(2, "Receiving Parameters...");
    RunModal(dialog, [&] { dialog.ClickButton(IDC_GET); });

    EXPECT_EQ(meters.cancelClicks, 1);
    EXPECT_EQ(Commands(), (Bytes{kIdentify, kGet})) << "no identification after the get";
    const auto& wire = port.HostBytes();
    const Bytes cancel(5, 0x18);
    ASSERT_GE(wire.size(), cancel.size());
    EXPECT_TRUE(std::equal(cancel.begin(), cancel.end(), wire.end() - 5)) << "the cancel sequence, and nothing after";
    EXPECT_TRUE(recorder.Texts().empty());
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
    EXPECT_EQ(dialog.m_bGetFailed, 1);
}

// The meter's Cancel, clicked while the set's command is sent: the set ends there, with no
// second attempt (which would write the record after all) and no message; the link and the meter
// are gone and the dialog takes input again.
TEST_F(DialogExchange, TheMetersCancelEndsTheSetWithoutASecondAttempt) {
    qorvel10::CQorvelDlg dialog(nullptr);
    std::size_t metersBeforeSet = 0;
    bool setting = false;
    int clicks = 0;
    AtEachPump([&](CMeterDlg& meter) {
        // The set's own meter, not that of its identification.
        if (!setting || clicks > 0 || meterOwners.size() < metersBeforeSet + 2) return;
        ++clicks;
        qvtest::ClickNow(*meter.GetDlgItem(CMeterDlg::IDC_CANCEL));
    });
    qvtest::ModalPress list("&OK", "Selectable Options");
    Bytes setCommands;
    int getsAfter = -1;
    RunModal(dialog, [&] {
        dialog.ClickButton(IDC_GET);
        ASSERT_EQ(dialog.m_bGetFailed, 0);
        recorder.Clear();
        const std::size_t before = Commands().size();
        metersBeforeSet = meterOwners.size();
        setting = true;
        dialog.ClickButton(IDC_SET);
        setting = false;
        const Bytes all = Commands();
        setCommands.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        // Nothing holds the dialog's input any more: a click on Get runs a get.
        const std::size_t beforeGet = Commands().size();
        qvtest::ClickNow(*dialog.GetDlgItem(IDC_GET));
        const Bytes after = Commands();
        getsAfter = static_cast<int>(std::count(after.begin() + static_cast<std::ptrdiff_t>(beforeGet), after.end(), kGet));
    });

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.Presses(), 1);
    EXPECT_EQ(setCommands, Bytes{kIdentify}) << "one attempt, its command not taken";
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGetSucceeded}) << "the get after it only";
    EXPECT_EQ(getsAfter, 1);
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// A send that failed shows its error in the meter; the Cancel that dismisses it is no cancel of
// the set, which is tried once more as any failed set is (and here the second attempt goes).
TEST_F(DialogExchange, TheCancelThatDismissesASendErrorLeavesTheSecondAttempt) {
    qorvel10::CQorvelDlg dialog(nullptr);
    std::vector<std::string> errorsShown;
    AtEachPump([&](CMeterDlg& meter) {
        const std::string status = meter.GetDlgItemText(CMeterDlg::IDC_STATUS);
        if (!status.starts_with("Error Code")) return;
        if (errorsShown.empty() || errorsShown.back() != status) errorsShown.push_back(status);
        qvtest::ClickNow(*meter.GetDlgItem(CMeterDlg::IDC_CANCEL));
    });
    qvtest::ModalPress list("&OK", "Selectable Options");
    RunModal(dialog, [&] {
        dialog.ClickButton(IDC_GET);
        ASSERT_EQ(dialog.m_bGetFailed, 0);
        recorder.Clear();
        aed.faults.canCommand = 1;
        aed.faults.onlyCommand = kSet;
        dialog.ClickButton(IDC_SET);
    });

    EXPECT_EQ(errorsShown.size(), 1u);
    const Bytes commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kSet), 1) << "the second attempt's command, taken";
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The setting of parameters was\nsuccessful."});
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// A set whose reply is lost: the meter shows the error and waits with a working Cancel (not
// the grey one of the reply wait); Cancel ends each attempt's wait, and the set ends with its
// failure message.
TEST_F(DialogExchange, ACancelEndsTheWaitOfALostSetReply) {
    qorvel10::CQorvelDlg dialog(nullptr);
    std::vector<std::string> errorsShown;
    std::vector<bool> cancelEnabled;
    int unanswered = 0;
    AtEachPump([&](CMeterDlg& meter) {
        const std::string status = meter.GetDlgItemText(CMeterDlg::IDC_STATUS);
        if (!status.starts_with("Error Code")) return;
        if (unanswered++ == 0) {
            errorsShown.push_back(status);
            cancelEnabled.push_back(meter.IsDlgItemEnabled(CMeterDlg::IDC_CANCEL));
        }
        qvtest::ClickNow(*meter.GetDlgItem(CMeterDlg::IDC_CANCEL));
        if (unanswered == kClicksAtMost) {
            ADD_FAILURE() << "the meter's Cancel did not end the wait";
            theComm.CloseMeter();  // so that the test goes on
        }
    });
    theComm.SetMeterFactory([this, factory = MeterFactory(), &unanswered](qorvel::link::CComm& comm) {
        unanswered = 0;
        return factory(comm);
    });
    qvtest::ModalPress list("&OK", "Selectable Options");
    RunModal(dialog, [&] {
        dialog.ClickButton(IDC_GET);
        ASSERT_EQ(dialog.m_bGetFailed, 0);
        recorder.Clear();
        aed.faults.emptyReply = true;
        aed.faults.onlyCommand = kSet;
        dialog.ClickButton(IDC_SET);
    });

    EXPECT_EQ(list.Presses(), 1) << "the first attempt's confirmation";
    ASSERT_EQ(errorsShown.size(), 2u) << "one wait per attempt";
    EXPECT_EQ(cancelEnabled, (std::vector<bool>{true, true}));
    const Bytes commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kSet), 2);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kShortReply});
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// ---- a device that answers slowly: the user's Cancel ends the operation where it is given

TEST_F(DialogExchange, ASlowDevicesGetEndsWhereTheUserCancelsIt) {
    const CancelCase cases[] = {
        {"the identification about to go out", 1, "Sending command...", {}, false},
        {"the identification's reply", 1, "Receiving AED Device ID...", {kIdentify}, true},
        {"the get command about to go out", 2, "Sending command...", {kIdentify}, false},
        {"the get's reply", 2, "Receiving Parameters...", {kIdentify, kGet}, true},
        {"the last identification's reply", 3, "Receiving AED Device ID...", {kIdentify, kGet, kIdentify}, true},
    };
    aed.faults.replyDelay = kSlowReply;
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.phase);
        qorvel10::CQorvelDlg dialog(nullptr);
        recorder.Clear();
        theComm.m_bBaudKnown = 0;
        CancelWhere(c);
        RunModal(dialog, [&] { dialog.ClickButton(IDC_GET); });
        ExpectEndedAtTheCancel(c);
        EXPECT_EQ(dialog.m_bGetFailed, 1);
        EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_SET)) << "no record to write";
    }
}

// An exchange that has completed leaves nothing to cancel: its closing "Completed!" takes no
// Cancel (nor Escape), and the operation goes on to its end as if none had been given: the get
// after its first identification, the lot number after the battery's type.
TEST_F(DialogExchange, AClosingCompletedTakesNoCancel) {
    struct Case {
        const char* what;
        std::size_t meter;
        qvtest::MeterMoment moment;
        std::function<void()> run;
        Bytes commands;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"the get's identification", 1, {"Completed!"},
         [this] {
             qorvel10::CQorvelDlg dialog(nullptr);
             RunModal(dialog, [&] { dialog.ClickButton(IDC_GET); });
         },
         {kIdentify, kGet, kIdentify}, {kGetSucceeded}},
        {"the battery type's exchange", 2, {"Completed!", "", "Receiving Verification..."},
         [this] {
             theApp.m_bFactory = 1;
             SendLotNumber(4711);
         },
         {kIdentify, kBatterySetting, kBatterySetting}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.Clear();
        theComm.m_bBaudKnown = 0;
        aed.model.lotNumber = 0;
        const std::size_t before = Commands().size();
        meters.cancelClicks = meters.cancelsTaken = 0;
        meters.CancelAt(meterOwners.size() + c.meter, c.moment, [this] {
            qvtest::PressKeyNow(*meters.current->Window(), Qt::Key_Escape);
        });
        c.run();
        EXPECT_EQ(meters.cancelClicks, 1) << "the meter never showed it";
        EXPECT_EQ(meters.cancelsTaken, 0);
        const Bytes all = Commands();
        EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.commands);
        EXPECT_EQ(recorder.Texts(), c.texts);
        EXPECT_EQ(theComm.m_bMeterShown, 0);
        EXPECT_FALSE(theComm.IsCommEstablished());
    }
    EXPECT_EQ(aed.model.lotNumber, 4711u);
}

// The factory's model-number change reads the record, then writes it with the new number: a
// Cancel in either ends the change there, with no word of its own (the read and the write run
// silently) and nothing written.
TEST_F(DialogExchange, ASlowDevicesModelNumberChangeEndsWhereTheUserCancelsIt) {
    const CancelCase cases[] = {
        {"the read's identification", 1, "Receiving AED Device ID...", {kIdentify}, true},
        {"the record's reply", 2, "Receiving Parameters...", {kIdentify, kGet}, true},
        {"the write's identification", 4, "Receiving AED Device ID...", {kIdentify, kGet, kIdentify, kIdentify}, true},
        {"the write about to go out", 5, "Sending command...", {kIdentify, kGet, kIdentify, kIdentify}, false},
    };
    theApp.m_bFactory = 1;
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.phase);
        qorvel10::CQorvelDlg dialog(nullptr);
        const aedsim::Block before = aed.model.parameters;
        RunModal(dialog, [&] {
            dialog.ClickButton(IDC_GET);
            ASSERT_EQ(dialog.m_bGetFailed, 0);
            recorder.Clear();
            dialog.SetDlgItemText(IDC_MODEL_NUMBER, "34420");
            aed.faults.replyDelay = kSlowReply;
            CancelWhere(c);
            dialog.ClickButton(IDC_CHANGE_MODEL);
            aed.faults.replyDelay = {};
        });
        ExpectEndedAtTheCancel(c);
        EXPECT_EQ(aed.model.parameters, before);
    }
}

// A device pulled during the model-number change, in its read or in its write: one message
// names the loss, with no meter behind it, although the change runs them silently; the change
// adds nothing of its own. (A device each: one pulled in the middle of its reply is not asked
// again.)
struct PullCase {
    const char* phase;
    std::size_t meter;  // the change's meter that shows it, 1 for the first
    const char* status;
};
void PrintTo(const PullCase& c, std::ostream* os) { *os << c.phase; }

class ModelNumberChangePull : public DialogExchange, public ::testing::WithParamInterface<PullCase> {};

TEST_P(ModelNumberChangePull, GivesOneMessage) {
    const PullCase& c = GetParam();
    theApp.m_bFactory = 1;
    qvtest::MeterBehindMessages behind{theComm};
    qorvel10::CQorvelDlg dialog(nullptr);
    RunModal(dialog, [&] {
        dialog.ClickButton(IDC_GET);
        ASSERT_EQ(dialog.m_bGetFailed, 0);
        recorder.Clear();
        behind.upAtMessage.clear();
        dialog.SetDlgItemText(IDC_MODEL_NUMBER, "34420");
        aed.faults.replyDelay = kSlowReply;
        PullDeviceAt(c.meter, {c.status});
        dialog.ClickButton(IDC_CHANGE_MODEL);
    });

    EXPECT_FALSE(attached) << "the meter never showed it";
    ExpectOnlyTheLossTold(behind);
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

INSTANTIATE_TEST_SUITE_P(DialogExchange, ModelNumberChangePull,
                         ::testing::Values(PullCase{"TheRecordsReply", 2, "Receiving Parameters..."},
                                           PullCase{"TheWritesVerification", 5, "Receiving Verification..."}),
                         [](const auto& info) { return std::string(info.param.phase); });

TEST_F(DialogExchange, ASlowDevicesSetEndsWhereTheUserCancelsIt) {
    const CancelCase cases[] = {
        {"the identification's reply", 1, "Receiving AED Device ID...", {kIdentify}, true},
        {"the set command about to go out", 2, "Sending command...", {kIdentify}, false},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.phase);
        qorvel10::CQorvelDlg dialog(nullptr);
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

// Once the set's record has gone out the AED may hold it: the set takes no Cancel (a click on it
// and Escape do nothing), from the wait for the acknowledgement of its end and the "Completed!" of
// the sending through the verification to the closing "Completed!", and the set goes on to its
// end.
TEST_F(DialogExchange, ASlowDevicesSetTakesNoCancelOnceItsCommandIsSent) {
    const qvtest::MeterMoment moments[] = {
        {"Sending command...", "100%"},  // the end of the record awaits the AED's acknowledgement
        {"Completed!"},
        {"Receiving Verification..."},
        {"Completed!", "", "Receiving Verification..."},
    };
    for (const qvtest::MeterMoment& moment : moments) {
        SCOPED_TRACE(moment.status + (moment.after.empty() ? "" : " after " + moment.after));
        qorvel10::CQorvelDlg dialog(nullptr);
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
        EXPECT_EQ(meters.cancelClicks, 1);
        EXPECT_EQ(meters.cancelsTaken, 0);
        EXPECT_EQ(setCommands, (Bytes{kIdentify, kSet}));
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kSetSucceeded});
        EXPECT_EQ(list.Presses(), 1) << "one attempt";
    }
}

// Restoring the defaults writes them as a set does: a Cancel ends it where it is given, nothing
// is written, and the record goes on being the one the dialog shows.
TEST_F(DialogExchange, ASlowDevicesRestoreEndsWhereTheUserCancelsIt) {
    const CancelCase cases[] = {
        {"the identification's reply", 1, "Receiving AED Device ID...", {kIdentify}, true},
        {"the defaults about to go out", 2, "Sending command...", {kIdentify}, false},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.phase);
        qorvel10::CQorvelDlg dialog(nullptr);
        qvtest::ModalPress list("&OK", "Selectable Options");
        const aedsim::Block stored = aed.model.parameters;
        qorvel::parameters::OpParms shown{};
        RunModal(dialog, [&] {
            dialog.ClickButton(IDC_GET);
            ASSERT_EQ(dialog.m_bGetFailed, 0);
            recorder.Clear();
            shown = theDoc.m_opParms;
            aed.faults.replyDelay = kSlowReply;
            CancelWhere(c);
            dialog.ClickButton(IDC_RESTORE);
            aed.faults.replyDelay = {};
        });
        ExpectEndedAtTheCancel(c);
        EXPECT_EQ(list.Presses(), 1) << "one attempt";
        EXPECT_EQ(aed.model.parameters, stored);
        EXPECT_TRUE(std::ranges::equal(theDoc.m_opParms.Bytes(), shown.Bytes())) << "the defaults stayed in the record";
    }
}

// The battery lot number goes after the battery's type, in an exchange of its own: a cancel of
// the type's exchange sends no lot number.
TEST_F(DialogExchange, ASlowDevicesBatteryTypeCancelledSendsNoLotNumber) {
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
TEST_F(DialogExchange, ADevicePulledDuringTheVerificationGivesOneMessage) {
    qorvel10::CQorvelDlg dialog(nullptr);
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
TEST_F(DialogExchange, ADevicePulledDuringTheBatteryTypeGivesOneMessage) {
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

// A battery identifier is written only after the current one was read: a read the user cancels,
// or during which the device is pulled, writes nothing and adds no message of its own (the
// loss alone is told).
TEST_F(DialogExchange, ABatteryIdentifierReadThatEndsTheSetWritesNothing) {
    enum class End { Cancel, Pull };
    struct Case { const char* what; End end; };
    const Case cases[] = {{"cancelled", End::Cancel}, {"device pulled", End::Pull}};
    aed.faults.replyDelay = kSlowReply;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qorvel::identifiers::CUserBattID page{qorvel10::CommandHost()};
        recorder.Clear();
        attached = true;
        aed.model.batteryId = 7;
        const std::size_t before = Commands().size();
        const CancelCase read{"the current identifier's reply", 2, "Receiving Information...", {kIdentify, 0x2D}, true};
        qvtest::MeterBehindMessages behind{theComm};
        if (c.end == End::Cancel) {
            CancelWhere(read);
        } else {
            PullDeviceAt(read.meter, {read.status});
        }
        page.m_strBatteryId = "42";
        page.OnSet();
        if (c.end == End::Cancel) {
            ExpectEndedAtTheCancel(read);
        } else {
            const Bytes all = Commands();
            EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), read.commands);
            ExpectOnlyTheLossTold(behind);
            EXPECT_EQ(theComm.m_bMeterShown, 0);
            EXPECT_FALSE(theComm.IsCommEstablished());
        }
        EXPECT_EQ(aed.model.batteryId, 7u);
    }
}

// ---- a Cancel given while it is off, and calls that come while an exchange runs

// A set tried once more after a refusal starts on the meter its first attempt left up, whose
// Cancel was off: it is on again for the new attempt, and a Cancel in its identification ends the
// set before the record goes out a second time.
TEST_F(DialogExchange, ASecondAttemptTakesACancelOnTheMeterTheFirstLeftUp) {
    qorvel10::CQorvelDlg dialog(nullptr);
    qvtest::ModalPress list("&OK", "Selectable Options");
    Bytes setCommands;
    RunModal(dialog, [&] {
        dialog.ClickButton(IDC_GET);
        ASSERT_EQ(dialog.m_bGetFailed, 0);
        recorder.Clear();
        aed.model.setStatus = 0x40;  // refused: the set is tried once more
        aed.faults.replyDelay = kSlowReply;
        const std::size_t before = Commands().size();
        meters.cancelClicks = meters.cancelsTaken = 0;
        // The first attempt's second meter, kept for the second attempt's identification.
        meters.CancelAt(meterOwners.size() + 2, "Receiving AED Device ID...");
        dialog.ClickButton(IDC_SET);
        aed.model.setStatus = 0;
        aed.faults = {};
        const Bytes all = Commands();
        setCommands.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    });
    EXPECT_EQ(meters.cancelClicks, 1) << "the meter never showed it";
    EXPECT_EQ(meters.cancelsTaken, 1);
    EXPECT_EQ(setCommands, (Bytes{kIdentify, kSet, kIdentify}));
    EXPECT_TRUE(recorder.Texts().empty()) << recorder.Texts()[0];
    EXPECT_EQ(list.Presses(), 1);
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// An AED that never answers the set whose record it took: the wait ends with the transfer error
// in the meter within its time-out, and the set with its failure message. After the user's Cancel
// (given while the set took none) nothing is written again; without it the set is tried once more.
TEST_F(DialogExchange, ASetWhoseAedNeverAnswersEndsWithItsErrorAndAfterACancelIsNotTriedAgain) {
    for (const bool cancelGiven : {true, false}) {
        SCOPED_TRACE(cancelGiven ? "Escape pressed in the wait" : "no Cancel");
        qorvel10::CQorvelDlg dialog(nullptr);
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
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kShortReply});
        EXPECT_EQ(theComm.m_bMeterShown, 0);
        EXPECT_FALSE(theComm.IsCommEstablished());
    }
}

// A key the user gave while the meter's Cancel was off, which the window system hands over only
// at the next dispatch, to the window that has the focus then, never reaches a later window: not
// the next exchange's meter (whose Cancel would end the set), not the set's closing message, which
// stays until the user answers it, after a refusal (shown while the meter is still up) and after
// a success.
TEST_F(DialogExchange, AKeyGivenWhileCancelIsOffNeverAnswersTheClosingMessage) {
    struct Case {
        const char* what;
        std::uint32_t status;
    };
    const Case cases[] = {{"a refusal", 0x40}, {"a success", 0}};
    const auto recorded = platform::ui::SetMessageBoxHandler(nullptr);  // the real message boxes
    const qvtest::ImmediateWindowSystem immediate;  // the focus moves as soon as a window asks for it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qorvel10::CQorvelDlg dialog(nullptr);
        qvtest::ModalPress list("&OK", "Selectable Options");
        qvtest::ModalPress messages("OK", "Qorvel10");
        int queued = 0;
        bool setting = false;
        theComm.SetEventPump([&] {
            platform::ui::PumpMessages();
            // The user keeps pressing Escape: each press is on its way until the next dispatch,
            // the last one when the set ends.
            if (!setting || !theComm.m_bMeterShown || meters.current->IsDlgItemEnabled(CMeterDlg::IDC_CANCEL)) return;
            qvtest::QueueKeyForFocusWindow(Qt::Key_Escape);
            ++queued;
        });
        RunModal(dialog, [&] {
            dialog.ClickButton(IDC_GET);
            ASSERT_EQ(dialog.m_bGetFailed, 0);
            ASSERT_EQ(messages.Presses(), 1) << "the get's message";
            aed.model.setStatus = c.status;
            setting = true;
            dialog.ClickButton(IDC_SET);
            setting = false;
            aed.model.setStatus = 0;
        });
        EXPECT_GT(queued, 0);
        EXPECT_EQ(messages.Presses(), 2) << "the set's closing message went before the user answered it";
        EXPECT_EQ(messages.Ended(), 0);
        EXPECT_EQ(theComm.m_bMeterShown, 0);
    }
    platform::ui::SetMessageBoxHandler(recorded);
}

// ---- automation with the meter up: the user's Cancel fails the run aloud

// A run the user cancels in the meter, at its identification or once its command reached the AED,
// fails (status 3) and its log says it was cancelled; nothing reached the AED after the cancel
// sequence, and the get wrote no file.
TEST_F(DialogExchange, ACancelledAutomationRunFailsAndItsLogSaysSo) {
    struct Case {
        const char* line;
        CancelCase cancel;
    };
    constexpr std::uint8_t kMbat = 0x69;
    const Case cases[] = {
        {"1 got.txt 1", {"the get's identification", 1, "Receiving AED Device ID...", {kIdentify}, true}},
        {"1 got.txt 1", {"the get's reply", 2, "Receiving Parameters...", {kIdentify, kGet}, true}},
        {"2 aed.txt 1", {"the set's identification", 1, "Receiving AED Device ID...", {kIdentify}, true}},
        {"2 aed.txt 1", {"the set about to go out", 2, "Sending command...", {kIdentify}, false}},
        {"7 x 1", {"the MBat test's identification", 1, "Receiving AED Device ID...", {kIdentify}, true}},
        {"7 x 1", {"the MBat test's reply", 2, "Receiving Verification...", {kIdentify, kMbat}, true}},
    };
    theApp.m_pErrLog = nullptr;  // each run opens its own log
    log.Close();
    theApp.m_bSilent = 1;
    ASSERT_EQ(theApp.RunCommandLine("1 aed.txt 1"), 0) << cwd.Read("CmdErrLog.txt");
    const aedsim::Block stored = aed.model.parameters;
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

// A host's call into the module that arrives while one of its calls works with the AED (a timer
// the call's waits deliver: during the long wait for the first byte of a reply, and in the last
// dispatch of the link, as it lets go of the port) is turned away at once: it changes nothing of
// the running call (its mode, its files, its record, its port), which completes as if it had not
// come. Once the call is over, the host's call runs.
TEST_F(DialogExchange, ACallMadeWhileAnExchangeRunsIsRefusedAndTheExchangeCompletes) {
    qorvel10::IQorvel10x* server = nullptr;
    ASSERT_EQ(platform::com::ComObject<qorvel10::CQorvel10x>::Create(qorvel10::Module(), qorvel10::IID_IQorvel10x,
                                                                    reinterpret_cast<void**>(&server)),
              platform::com::S_OK);
    theApp.m_pErrLog = nullptr;
    log.Close();
    aed.faults.replyDelay = std::chrono::milliseconds(1000);
    auto text = [](const char* s) { return reinterpret_cast<unsigned char*>(const_cast<char*>(s)); };
    struct Attempt {
        bool portOpen;
        bool meterUp;
        platform::com::HRESULT result;
        int errCode;
        int factoryAfter;
    };
    std::vector<Attempt> attempts;
    bool outerRunning = false;
    bool timerPosted = false;
    std::array<unsigned char, 60> nestedInfo{};
    // At every dispatch the host has a call waiting for the next one: the last is delivered by
    // whatever dispatches after the link's last wait.
    theComm.SetEventPump([&] {
        platform::ui::PumpMessages();
        if (std::exchange(timerPosted, true)) return;
        QTimer::singleShot(0, [&] {
            timerPosted = false;
            if (!outerRunning) return;
            Attempt a{theComm.HasOpenPort(), theComm.m_bMeterShown != 0, platform::com::S_OK, -7, -1};
            a.result = server->Start3(text("1 nested.txt 2"), reinterpret_cast<unsigned char**>(nestedInfo.data()), 1,
                                      &a.errCode);
            a.factoryAfter = theApp.m_bFactory;
            attempts.push_back(a);
        });
    });
    int errCode = -1;
    std::array<unsigned char, 60> info{};
    outerRunning = true;
    ASSERT_EQ(server->Start3(text("1 got.txt 1"), reinterpret_cast<unsigned char**>(info.data()), 0, &errCode),
              platform::com::S_OK);
    outerRunning = false;

    ASSERT_FALSE(attempts.empty());
    EXPECT_TRUE(std::ranges::any_of(attempts, [](const Attempt& a) { return a.portOpen && a.meterUp; }))
        << "a call came while a reply was awaited";
    EXPECT_TRUE(std::ranges::any_of(attempts, [](const Attempt& a) { return !a.portOpen && !a.meterUp; }))
        << "a call came as the link let go of the port";
    for (const Attempt& a : attempts) {
        EXPECT_EQ(a.result, platform::com::RPC_E_SERVERCALL_RETRYLATER);
        EXPECT_EQ(a.errCode, -7);
        EXPECT_EQ(a.factoryAfter, 0);
    }
    EXPECT_EQ(nestedInfo, (std::array<unsigned char, 60>{}));
    EXPECT_EQ(errCode, 0) << cwd.Read("CmdErrLog.txt");
    EXPECT_EQ(Commands(), (Bytes{kIdentify, kGet, kIdentify}));
    EXPECT_NE(cwd.Read("got.txt").find("12345678\t#serial number\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cwd / "nested.txt"));
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.HasOpenPort());

    // The same while the main dialog's get works with the AED, up to its last dispatch, as the
    // link lets go of the port and the dialog: the host started the dialog, and the user clicks
    // Get in it.
    attempts.clear();
    recorder.Clear();
    bool clickedGet = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() != "&Get\nAED\nConfiguration") continue;
            clickedGet = true;
            outerRunning = true;
            button->click();
            outerRunning = false;
        }
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text() == "&Exit") button->click();
    });
    int dialogCode = -1;
    ASSERT_EQ(server->Start3(text(""), reinterpret_cast<unsigned char**>(info.data()), 0, &dialogCode),
              platform::com::S_OK);
    EXPECT_TRUE(clickedGet);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGetSucceeded});
    EXPECT_TRUE(std::ranges::any_of(attempts, [](const Attempt& a) { return !a.portOpen && !a.meterUp; }))
        << "a call came as the link let go of the port";
    for (const Attempt& a : attempts) EXPECT_EQ(a.result, platform::com::RPC_E_SERVERCALL_RETRYLATER);
    EXPECT_FALSE(std::filesystem::exists(cwd / "nested.txt"));

    // The call the host makes once the run is over runs.
    theComm.SetEventPump(nullptr);
    aed.faults.replyDelay = {};
    int laterCode = -1;
    EXPECT_EQ(server->Start3(text("1 later.txt 1"), reinterpret_cast<unsigned char**>(nestedInfo.data()), 0, &laterCode),
              platform::com::S_OK);
    EXPECT_EQ(laterCode, 0);
    EXPECT_TRUE(std::filesystem::exists(cwd / "later.txt"));
    server->Release();
}

}  // namespace
