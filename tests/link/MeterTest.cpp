// The progress meter as a real (offscreen) window driven by the link.
#include "common/link/CBaudDlg.h"
#include "common/link/CComm.h"
#include "common/link/CMeterDlg.h"
#include "platform/ui/GuiApplication.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowInput.h"
#include "tools/aedsim/SimulatedAed.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>

// Readable geometry in failure messages.
void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace {
using namespace qorvel::link;
using platform::time::ManualClock;

// Keeps the text each label showed when it was last painted on the screen.
class PaintLog : public QObject {
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    std::string Painted(QWidget* label) const {
        auto it = texts_.find(label);
        return it == texts_.end() ? "<never painted>" : it->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* label = qobject_cast<QLabel*>(watched)) texts_[label] = label->text().toStdString();
        return false;
    }

private:
    std::map<QObject*, std::string> texts_;
};

// A clock whose sleeps return at once, after letting the test look at the screen.
class PeekingClock final : public platform::time::Clock {
public:
    platform::time::TimePoint Now() const override { return now_; }
    void SleepUntil(platform::time::TimePoint until) override {
        if (onSleep) onSleep();
        now_ = std::max(now_, until);
    }
    std::function<void()> onSleep;

private:
    platform::time::TimePoint now_{std::chrono::hours(1)};
};

class Meter : public ::testing::Test {
protected:
    Meter() {
        comm.SetMeterFactory([this](CComm& c) {
            auto meter = CMeterDlg::Open(c);
            dlg = static_cast<CMeterDlg*>(meter.get());
            return meter;
        });
    }
    ManualClock clock;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    CMeterDlg* dlg = nullptr;
};

TEST_F(Meter, ShowsOnceAndStartsConnecting) {
    comm.ShowMeter();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->HasWindow());
    EXPECT_EQ(comm.m_bMeterShown, 1);
    EXPECT_EQ(dlg->GetWindowText(), "Communications Progress");
    EXPECT_EQ(dlg->GetDlgItemText(CMeterDlg::IDC_STATUS), "Connecting...");
    EXPECT_EQ(dlg->GetDlgItemText(CMeterDlg::IDC_PERCENT), "0%");
    CMeterDlg* first = dlg;
    comm.ShowMeter();
    EXPECT_EQ(dlg, first);  // only brought to the front
    comm.CloseMeter();
    EXPECT_EQ(comm.m_bMeterShown, 0);
}

TEST_F(Meter, UpdateShowsThePercentAsGivenAndFillsTheBarToAtMostFull) {
    comm.ShowMeter();
    struct Case { int percent; unsigned id; const char* percentText; int bar; const char* status; };
    for (Case c : {Case{40, 0, "40%", 40, "Connecting..."}, Case{150, 0, "150%", 100, "Connecting..."},
                   Case{60, 8025, "60%", 60, "Error Code 25\n\nCommunications could not be established with the AED."},
                   Case{70, 4711, "70%", 70, "Error Code 25\n\nCommunications could not be established with the AED."}}) {
        comm.UpdateMeter(c.percent, c.id, 0);
        EXPECT_EQ(dlg->GetDlgItemText(CMeterDlg::IDC_PERCENT), c.percentText);
        EXPECT_EQ(dlg->GetPos(CMeterDlg::IDC_BAR), c.bar);
        EXPECT_EQ(dlg->GetDlgItemText(CMeterDlg::IDC_STATUS), c.status);
    }
    auto start = clock.Now();
    comm.UpdateMeter(80, 0, 1);
    EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(500));
}

TEST_F(Meter, CaptionAndCancelButtonFollowTheCalls) {
    comm.ShowMeter();
    comm.SetMeterText("Card Progress");
    EXPECT_EQ(dlg->GetWindowText(), "Card Progress");
    comm.EnableMeterCancel(1);
    EXPECT_FALSE(dlg->IsDlgItemEnabled(CMeterDlg::IDC_CANCEL));
    comm.EnableMeterCancel(0);
    EXPECT_TRUE(dlg->IsDlgItemEnabled(CMeterDlg::IDC_CANCEL));
}

TEST_F(Meter, CompleteShowsCompletedWithAPauseAndCloses) {
    comm.ShowMeter();
    auto start = clock.Now();
    comm.CompleteMeter();
    EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(comm.m_bMeterShown, 0);
    EXPECT_EQ(comm.PumpMessages(), 0);  // closed by the link, not cancelled
}

TEST_F(Meter, CallsWithoutAMeterDoNothing) {
    auto start = clock.Now();
    comm.CloseMeter();
    comm.CompleteMeter();
    comm.SetMeterText("x");
    comm.EnableMeterCancel(1);
    comm.UpdateMeter(50, 9529, 1);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(dlg, nullptr);
    EXPECT_EQ(comm.m_bMeterShown, 0);
}

TEST_F(Meter, CancelSaysCancellingClosesTheMeterAndIsReportedOnce) {
    comm.ShowMeter();
    std::string status;
    comm.SetEventPump([&] {
        platform::ui::PumpMessages();
        if (dlg) {
            dlg->ClickButton(CMeterDlg::IDC_CANCEL);
            status = dlg->GetDlgItemText(CMeterDlg::IDC_STATUS);
            dlg = nullptr;
        }
    });
    EXPECT_EQ(comm.PumpMessages(), 1);
    EXPECT_EQ(status, "Cancelling...");
    EXPECT_EQ(comm.m_bMeterShown, 0);
    comm.CloseMeter();
    EXPECT_EQ(comm.PumpMessages(), 0);
}

TEST_F(Meter, ATransferCancelledInTheMeterSendsTheCancelSequence) {
    platform::serial::MemoryPort port(clock);
    aedsim::SimulatedAed aed(port);
    comm.SetPortOpener([&](std::string_view, int& error) { return port.OpenHandle(error); });
    comm.m_bBaudKnown = 1;
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;
    ASSERT_EQ(comm.EstablishComm(0), 1);
    comm.ShowMeter();
    int pumps = 0;
    comm.SetEventPump([&] {
        platform::ui::PumpMessages();
        if (++pumps == 2 && dlg) dlg->ClickButton(CMeterDlg::IDC_CANCEL);
    });
    qvtest::TempDir dir;
    std::string command(256, '\0');
    command[0] = CMD_SET_PARAMETERS;
    dir.Write("cmd", command);
    platform::File file;
    ASSERT_TRUE(file.Open(dir / "cmd", platform::File::ModeRead));
    EXPECT_EQ(comm.SendData(file, 2), 0);
    const auto& wire = port.HostBytes();
    ASSERT_GE(wire.size(), 5u);
    EXPECT_TRUE(std::all_of(wire.end() - 5, wire.end(), [](auto b) { return b == 0x18; }));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(comm.EndComm(), 1);
}

TEST(MeterScreen, EachChangeIsOnTheScreenForItsWholePauseWhichDispatchesTheEvents) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    PeekingClock clock;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    CMeterDlg* dlg = nullptr;
    comm.SetMeterFactory([&](CComm& c) {
        auto meter = CMeterDlg::Open(c);
        dlg = static_cast<CMeterDlg*>(meter.get());
        return meter;
    });
    PaintLog paints;
    comm.ShowMeter();
    ASSERT_NE(dlg, nullptr);
    QWidget* status = dlg->GetDlgItem(CMeterDlg::IDC_STATUS);
    QWidget* percent = dlg->GetDlgItem(CMeterDlg::IDC_PERCENT);
    EXPECT_TRUE(dlg->Window()->windowHandle()->isExposed());
    EXPECT_EQ(paints.Painted(status), "Connecting...");

    // An event queued before the pause (a repaint, the meter's own Cancel) is dispatched in it,
    // after its first slice: the pause keeps the meter alive.
    bool dispatched = false;
    QTimer queued;
    queued.setSingleShot(true);
    QObject::connect(&queued, &QTimer::timeout, [&] { dispatched = true; });
    queued.start(0);

    struct Seen {
        std::string percent, status;
        bool dispatched;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seenInPauses;
    const auto start = clock.Now();
    clock.onSleep = [&] { seenInPauses.push_back({paints.Painted(percent), paints.Painted(status), dispatched}); };
    comm.UpdateMeter(40, MSG_NO_REPLY, 1);
    const auto firstPause = clock.Now() - start;
    comm.CompleteMeter();
    clock.onSleep = nullptr;
    EXPECT_EQ(firstPause, std::chrono::milliseconds(500));
    EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(1000));
    // Slices of 50 ms: at most 100 ms pass without a dispatch.
    ASSERT_EQ(seenInPauses.size(), 20u);
    const std::string error = "Error Code 25\n\nCommunications could not be established with the AED.";
    EXPECT_EQ(seenInPauses.front(), (Seen{"40%", error, false}));
    for (std::size_t i = 1; i < 10; ++i) EXPECT_EQ(seenInPauses[i], (Seen{"40%", error, true})) << i;
    for (std::size_t i = 10; i < 20; ++i) EXPECT_EQ(seenInPauses[i], (Seen{"100%", "Completed!", true})) << i;
}

// A Cancel given in a pause takes effect there: the pause ends at once, and the link knows the
// user cancelled.
TEST(MeterScreen, ACancelInAPauseEndsIt) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    ManualClock clock;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    CMeterDlg* dlg = nullptr;
    comm.SetMeterFactory([&](CComm& c) {
        auto meter = CMeterDlg::Open(c);
        dlg = static_cast<CMeterDlg*>(meter.get());
        return meter;
    });
    comm.ShowMeter();
    ASSERT_NE(dlg, nullptr);
    const auto start = clock.Now();
    int pumps = 0;
    comm.SetEventPump([&] {
        platform::ui::PumpMessages();
        if (++pumps == 3 && comm.m_bMeterShown) qvtest::ClickNow(*dlg->GetDlgItem(CMeterDlg::IDC_CANCEL));
    });
    comm.UpdateMeter(0, TXT_COMPLETED, 1);
    EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(comm.m_bMeterShown, 0);
    EXPECT_TRUE(comm.UserCancelled());
    comm.SetEventPump(nullptr);
    comm.CloseMeter();
}

// A window that was open when the meter came (the dialog that started the exchange) gets none
// of the user's input while the meter is up: a click made then reaches it neither at the link's
// next dispatch nor once the meter has gone, also when it was still queued. The meter's own
// Cancel is dispatched.
TEST(MeterInput, ClicksOnTheStartingWindowAreDroppedTheMetersCancelIsNot) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    ManualClock clock;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    CMeterDlg* dlg = nullptr;
    comm.SetMeterFactory([&](CComm& c) {
        auto meter = CMeterDlg::Open(c);
        dlg = static_cast<CMeterDlg*>(meter.get());
        return meter;
    });
    platform::ui::DialogTemplate t;
    t.caption = "Started the exchange";
    t.cx = 120;
    t.cy = 40;
    t.controls = {{10, platform::ui::ControlKind::PushButton, "Go", 0, 10, 10, 50, 14}};
    platform::ui::Dialog starter(t);
    int clicks = 0;
    starter.Bind(10, platform::ui::Notify::Clicked, [&] { ++clicks; });
    ASSERT_TRUE(starter.Create());
    QWidget& go = *starter.GetDlgItem(10);
    // Without a meter a click reaches the window, at once or at the next dispatch.
    qvtest::ClickNow(go);
    qvtest::QueueClick(go);
    platform::ui::PumpMessages();
    ASSERT_EQ(clicks, 2);

    comm.ShowMeter();
    ASSERT_NE(dlg, nullptr);
    qvtest::QueueClick(go);
    comm.UpdateMeter(40, 0, 1);
    EXPECT_EQ(comm.PumpMessages(), 0);
    qvtest::ClickNow(go);
    qvtest::PressKeyNow(*starter.Window(), Qt::Key_Space);
    qvtest::QueueClick(go);  // still queued as the meter goes
    comm.CompleteMeter();
    platform::ui::PumpMessages();
    EXPECT_EQ(clicks, 2);

    comm.ShowMeter();
    qvtest::QueueClick(*dlg->GetDlgItem(CMeterDlg::IDC_CANCEL));
    EXPECT_EQ(comm.PumpMessages(), 1);
    comm.CloseMeter();
    qvtest::ClickNow(go);
    EXPECT_EQ(clicks, 3);
}

// Escape and the close box do what Cancel does, and nothing while Cancel is off; a second
// Cancel in the same dispatch finds the meter gone and leaves the window whose handler runs.
TEST_F(Meter, EscapeCancelsOnlyWhileCancelIsOnAndOnlyOnce) {
    comm.ShowMeter();
    ASSERT_NE(dlg, nullptr);
    comm.EnableMeterCancel(1);
    qvtest::PressKeyNow(*dlg->Window(), Qt::Key_Escape);
    QCloseEvent close;
    QApplication::sendEvent(dlg->Window(), &close);
    EXPECT_EQ(comm.PumpMessages(), 0);
    EXPECT_EQ(comm.m_bMeterShown, 1);

    comm.EnableMeterCancel(0);
    CMeterDlg* meter = dlg;
    comm.SetEventPump([&] {
        platform::ui::PumpMessages();
        if (meter) {
            qvtest::PressKeyNow(*meter->Window(), Qt::Key_Escape);
            meter->ClickButton(CMeterDlg::IDC_CANCEL);
            meter = nullptr;
        }
    });
    EXPECT_EQ(comm.PumpMessages(), 1);
    EXPECT_EQ(comm.m_bMeterShown, 0);
    comm.SetEventPump(nullptr);
    comm.CloseMeter();
}

// Escape pressed while Cancel is off (the set while the device writes) is dropped, also the one
// the toolkit has yet to deliver when the reply times out: the error then stays in the meter,
// with Cancel on, until the user closes it, and that close is no cancel of the exchange.
TEST_F(Meter, InputGivenWhileCancelIsOffDoesNotDismissALaterError) {
    platform::serial::MemoryPort port(clock);
    aedsim::SimulatedAed aed(port);
    aed.faults.noReply = true;
    comm.SetPortOpener([&](std::string_view, int& error) { return port.OpenHandle(error); });
    comm.SetWindowSystemCheck([] { return true; });
    comm.m_bBaudKnown = 1;
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;
    ASSERT_EQ(comm.EstablishComm(0), 1);
    comm.ShowMeter();
    ASSERT_NE(dlg, nullptr);
    comm.EnableMeterCancel(1);
    bool pressed = false;
    int queued = 0;
    platform::time::TimePoint lastLook{};
    int errorLooks = 0;
    std::string statusAtClose;
    comm.SetEventPump([&] {
        const std::string status = comm.m_bMeterShown ? dlg->GetDlgItemText(CMeterDlg::IDC_STATUS) : "";
        platform::ui::PumpMessages();
        if (!comm.m_bMeterShown) return;
        if (!status.starts_with("Error Code")) {
            if (!std::exchange(pressed, true)) {
                qvtest::PressKeyNow(*dlg->Window(), Qt::Key_Escape);
                qvtest::ClickNow(*dlg->GetDlgItem(CMeterDlg::IDC_CANCEL));
            }
            // The user goes on pressing Escape while the line is awaited: each press waits for
            // the next dispatch, the last one for the dispatch after the time-out.
            if (clock.Now() != lastLook) {
                qvtest::QueueKey(*dlg->Window(), Qt::Key_Escape);
                ++queued;
            }
            lastLook = clock.Now();
        } else if (++errorLooks == 3) {
            statusAtClose = status;
            qvtest::ClickNow(*dlg->GetDlgItem(CMeterDlg::IDC_CANCEL));
        }
    });
    qvtest::TempDir dir;
    std::string command(128, '\0');
    command[0] = CMD_GET_PARAMETERS;
    dir.Write("cmd", command);
    platform::File file;
    ASSERT_TRUE(file.Open(dir / "cmd", platform::File::ModeRead));
    ASSERT_EQ(comm.SendData(file, 1), 1);
    platform::File reply;
    ASSERT_TRUE(reply.Open(dir / "reply", platform::File::ModeWrite | platform::File::ModeCreate));
    EXPECT_EQ(comm.ReadData(reply, CMD_GET_PARAMETERS, 1), 0);

    EXPECT_TRUE(pressed);
    EXPECT_GT(queued, 100) << "Escape pressed all through the 10 s wait";
    EXPECT_EQ(errorLooks, 3) << "the error was dismissed before the user looked at it";
    EXPECT_EQ(statusAtClose, "Error Code 25\n\nCommunications could not be established with the AED.");
    EXPECT_EQ(comm.m_bMeterShown, 0);
    EXPECT_FALSE(comm.UserCancelled()) << "closing the error is no cancel";
    EXPECT_TRUE(host.messages.empty());
    comm.SetEventPump(nullptr);
    EXPECT_EQ(comm.EndComm(), 1);
}

// A held window that becomes the active one (a click on it under a window manager) gives the
// activation back to the meter, so that Escape reaches the meter.
TEST_F(Meter, AHeldWindowMadeActiveHandsTheKeysBackToTheMeter) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    platform::ui::DialogTemplate t;
    t.caption = "Started the exchange";
    t.cx = 120;
    t.cy = 40;
    platform::ui::Dialog starter(t);
    ASSERT_TRUE(starter.Create());
    starter.ShowWindow(true);
    comm.ShowMeter();
    ASSERT_NE(dlg, nullptr);
    starter.Window()->activateWindow();
    for (int i = 0; i < 5; ++i) platform::ui::PumpMessages();
    EXPECT_EQ(QApplication::activeWindow(), dlg->Window());
    if (QWidget* active = QApplication::activeWindow()) qvtest::PressKeyNow(*active, Qt::Key_Escape);
    EXPECT_EQ(comm.PumpMessages(), 1);
    comm.CloseMeter();
}

// The baud message tells the user to wait and takes no keys: shown (a window manager's part), or
// made active as a click on it would, it leaves them with the meter, to which a held window's
// activation goes back.
TEST_F(Meter, TheBaudMessageNeverTakesTheKeysFromTheMeter) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    platform::ui::DialogTemplate t;
    t.caption = "Started the exchange";
    t.cx = 120;
    t.cy = 40;
    platform::ui::Dialog starter(t);
    ASSERT_TRUE(starter.Create());
    comm.ShowMeter();
    ASSERT_NE(dlg, nullptr);
    CBaudDlg baud;
    ASSERT_TRUE(baud.Show());
    EXPECT_TRUE(baud.Window()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(baud.Window()->testAttribute(Qt::WA_ShowWithoutActivating));
    for (QWidget* clicked : {starter.Window(), baud.Window(), starter.Window()}) {
        clicked->activateWindow();
        for (int i = 0; i < 5; ++i) platform::ui::PumpMessages();
        EXPECT_EQ(QApplication::activeWindow(), dlg->Window()) << clicked->windowTitle().toStdString();
    }
    if (QWidget* active = QApplication::activeWindow()) qvtest::PressKeyNow(*active, Qt::Key_Escape);
    EXPECT_EQ(comm.PumpMessages(), 1);
    comm.CloseMeter();
}

TEST_F(Meter, AStatusTooLongForItsLineGrowsTheMeterDownwardsAndShrinksBack) {
    comm.ShowMeter();
    QWidget* window = dlg->Window();
    QWidget* status = dlg->GetDlgItem(CMeterDlg::IDC_STATUS);
    const QSize small = window->size();
    const QRect statusSmall = status->geometry();
    const int cancelTop = dlg->GetDlgItem(CMeterDlg::IDC_CANCEL)->y();

    comm.UpdateMeter(60, MSG_NO_REPLY, 0);  // four lines in a control made for two
    auto* label = qobject_cast<QLabel*>(status);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->alignment() & Qt::AlignTop);
    const int grown = label->heightForWidth(statusSmall.width()) - statusSmall.height();
    ASSERT_GT(grown, 0);
    EXPECT_EQ(status->geometry(), statusSmall.adjusted(0, 0, 0, grown));
    EXPECT_EQ(dlg->GetDlgItem(CMeterDlg::IDC_CANCEL)->y(), cancelTop + grown);
    EXPECT_EQ(window->size(), small + QSize(0, grown));

    comm.UpdateMeter(70, TXT_COMPLETED, 0);
    EXPECT_EQ(status->geometry(), statusSmall);
    EXPECT_EQ(window->size(), small);
}

// The earlier module words its status texts inline; an empty one leaves the status as it was.
TEST_F(Meter, AnInlineStatusTextIsShownAsGiven) {
    comm.ShowMeter();
    comm.UpdateMeterText(30, "Reading Utility Block...", 0);
    EXPECT_EQ(dlg->GetDlgItemText(CMeterDlg::IDC_PERCENT), "30%");
    EXPECT_EQ(dlg->GetPos(CMeterDlg::IDC_BAR), 30);
    EXPECT_EQ(dlg->GetDlgItemText(CMeterDlg::IDC_STATUS), "Reading Utility Block...");
    auto start = clock.Now();
    comm.UpdateMeterText(120, "", 1);
    EXPECT_EQ(dlg->GetDlgItemText(CMeterDlg::IDC_PERCENT), "120%");
    EXPECT_EQ(dlg->GetPos(CMeterDlg::IDC_BAR), 100);
    EXPECT_EQ(dlg->GetDlgItemText(CMeterDlg::IDC_STATUS), "Reading Utility Block...");
    EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(500));
    comm.CloseMeter();
    comm.UpdateMeterText(50, "x", 1);  // no meter: nothing, no pause
    EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(500));
}

TEST(BaudDlg, ShowsItsTextWithoutButtons) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    PaintLog paints;
    CBaudDlg dlg;
    ASSERT_TRUE(dlg.Show());
    // On the screen once Show returns: the negotiation that follows dispatches nothing.
    EXPECT_TRUE(dlg.Window()->windowHandle()->isExposed());
    EXPECT_EQ(paints.Painted(dlg.GetDlgItem(CBaudDlg::IDC_TEXT)), "Establishing Communications Speed,\n  Please Wait...");
    EXPECT_EQ(dlg.GetWindowText(), "Baud Rate Message");
    EXPECT_EQ(dlg.GetDlgItemText(CBaudDlg::IDC_TEXT), "Establishing Communications Speed,\n  Please Wait...");
    EXPECT_FALSE(dlg.HasControl(2));
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.HasWindow());
}

}  // namespace
