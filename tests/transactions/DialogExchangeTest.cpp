// The main dialog run modally, as a person has it, with the real progress meter: while the
// device is talked to, what the person does to the dialog reaches nothing and is not replayed
// afterwards; the meter and the baud message belong to the dialog; the meter's Cancel works in
// every state the meter waits in.
#include "tests/transactions/ModuleTransactionFixture.h"

#include "common/maindialog/MainDialogIds.h"
#include "tests/support/MeterWatch.h"
#include "tests/support/ModalPress.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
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

    qvtest::MeterWatch meters{theComm};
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

// The meter's Cancel, clicked while the get's command is sent: the transfer sends the cancel
// sequence and ends without a message of its own; the get reads nothing.
TEST_F(DialogExchange, TheMetersCancelEndsTheGet) {
    qorvel10::CQorvelDlg dialog(nullptr);
    int meters = 0;
    CMeterDlg* clicked = nullptr;
    AtEachPump([&](CMeterDlg& meter) {
        if (clicked || meterOwners.size() < 2) return;  // the get's own meter, not the identification's
        clicked = &meter;
        ++meters;
        qvtest::ClickNow(*meter.GetDlgItem(CMeterDlg::IDC_CANCEL));
    });
    RunModal(dialog, [&] { dialog.ClickButton(IDC_GET); });

    EXPECT_EQ(meters, 1);
    EXPECT_EQ(Commands(), Bytes{kIdentify}) << "the get command was not taken";
    const auto& wire = port.HostBytes();
    const Bytes cancel(5, 0x18);
    EXPECT_NE(std::search(wire.begin(), wire.end(), cancel.begin(), cancel.end()), wire.end());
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

}  // namespace
