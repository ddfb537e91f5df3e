// This module's main dialog run modally, as a person has it, with the real progress meter: while
// the device is talked to, what the person does to the dialog reaches nothing; the meter and the
// baud message belong to the dialog; the meter's Cancel ends a transfer and dismisses a
// transfer error.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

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
#include <vector>

namespace {

using namespace qorvel::maindialog;
using qorvel::link::CMeterDlg;
using qorvel32::theComm;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kIdentify = 0x0C;
constexpr std::uint8_t kGet = 0x11;
constexpr const char* kGot = "Getting parameters was\nsuccessful.";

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

    qvtest::MeterWatch meters{theComm};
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

// The meter's Cancel while the get's command goes out: the cancel sequence, no message of the
// transfer's own, nothing read.
TEST_F(Qorvel32DialogExchange, TheMetersCancelEndsTheGet) {
    qorvel32::CQorvel9xDlg dialog(nullptr);
    int clicks = 0;
    AtEachPump([&](CMeterDlg& meter) {
        if (clicks || meterOwners.size() < 2) return;  // the get's own meter
        ++clicks;
        qvtest::ClickNow(*meter.GetDlgItem(CMeterDlg::IDC_CANCEL));
    });
    qvtest::ModalPress location("&OK", "Get Option Parameters");  // the location choice
    RunModal(dialog, [&] { dialog.ClickButton(IDC_GET); });

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Commands(), Bytes{kIdentify});
    const auto& wire = port.HostBytes();
    const Bytes cancel(5, 0x18);
    EXPECT_NE(std::search(wire.begin(), wire.end(), cancel.begin(), cancel.end()), wire.end());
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

}  // namespace
