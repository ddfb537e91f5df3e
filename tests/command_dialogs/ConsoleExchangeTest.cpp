// The MBat and test-fixture console run modally with the real progress meter: moving the list's
// highlight while a test is sent starts no second exchange, the meter belongs to the console,
// and the meter's Cancel ends the exchange.
#include "Qorvel10/CommandDialogs.h"
#include "common/link/CMeterDlg.h"
#include "platform/ui/GuiApplication.h"
#include "tests/command_dialogs/ModuleDevice.h"
#include "tests/support/MeterWatch.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

using namespace qorvel10;
using qorvel::link::CMeterDlg;
using Dlg = qorvel::factory::CMBatDlg;

class ConsoleExchange : public qvtest::ModuleDevice {
protected:
    void SetUp() override {
        ModuleDevice::SetUp();
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        meters.Install();
        meters.AtEachPump([this](CMeterDlg& meter) {
            if (atPump) atPump(meter);
        });
    }
    void TearDown() override {
        theComm.SetEventPump(nullptr);
        theComm.CloseMeter();
        theComm.SetMeterFactory(CMeterDlg::Open);
        ModuleDevice::TearDown();
    }

    // Runs the console modally with `work` as a handler of its own, then ends it.
    void RunModal(std::function<void()> work) {
        QTimer::singleShot(0, [this, work] {
            work();
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            console.EndDialog(2);
        });
        console.DoModal();
    }
    QListWidget& List() const { return *qobject_cast<QListWidget*>(console.GetDlgItem(Dlg::IDC_MBAT_LIST)); }

    CMBatDlg console;
    qvtest::MeterWatch meters{theComm};
    std::vector<const QWindow*>& meterOwners = meters.meterOwners;
    std::function<void(CMeterDlg&)> atPump;
};

TEST_F(ConsoleExchange, MovingTheHighlightDuringATestStartsNoOther) {
    bool pressed = false;
    atPump = [&](CMeterDlg&) {
        if (pressed) return;
        pressed = true;
        qvtest::PressKeyNow(*console.Window(), Qt::Key_Down);
        qvtest::QueueClick(*List().viewport());
    };
    const QWindow* consoleWindow = nullptr;
    RunModal([&] {
        consoleWindow = console.Window()->windowHandle();
        List().setFocus();
        List().setCurrentRow(15);  // "LED Test", as the user's highlight
    });
    EXPECT_TRUE(pressed);
    ASSERT_EQ(aed.model.fixtureBlocks.size(), 1u);
    EXPECT_EQ(aed.model.fixtureBlocks[0][1], 15);
    ASSERT_EQ(meterOwners.size(), 1u);
    EXPECT_EQ(meterOwners[0], consoleWindow);
}

TEST_F(ConsoleExchange, TheMetersCancelEndsTheTest) {
    int clicks = 0;
    atPump = [&](CMeterDlg& meter) {
        if (clicks++) return;
        qvtest::ClickNow(*meter.GetDlgItem(CMeterDlg::IDC_CANCEL));
    };
    RunModal([&] { List().setCurrentRow(15); });
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(aed.model.fixtureBlocks.empty());
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

}  // namespace
