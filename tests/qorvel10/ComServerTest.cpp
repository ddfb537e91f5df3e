// The three Start methods of the module's class: which road they take, what they return and
// what they copy back to the host.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CQorvel10x.h"
#include "Qorvel10/ModuleLink.h"
#include "platform/com/ComObject.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <numeric>

namespace {
using namespace qorvel10;
using platform::com::S_OK;

struct RunnerCall {
    std::string line;
    int silent;
    int factory;
    long lockCount;
};

class ComServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        // The dialog reads the settings when it opens: give it a port so that no detection runs.
        config_.Write("Qorvel.ini", "[CommPort]\nPort=1\n");
        theApp.SetAutoDetector([](CQorvel10App&) {});
        ASSERT_EQ(platform::com::ComObject<CQorvel10x>::Create(Module(), IID_IQorvel10x,
                                                               reinterpret_cast<void**>(&server_)),
                  S_OK);
        theApp.SetCommandRunner([this](CQorvel10App& app, const std::string& line) {
            calls_.push_back({line, app.m_bSilent, app.m_bFactory, Module().GetLockCount()});
            app.m_nResult = runnerSets_;
            return runnerReturns_;
        });
    }
    void TearDown() override {
        server_->Release();
        theApp.SetCommandRunner(nullptr);
        theApp.SetAutoDetector(nullptr);
        theApp.SetFactoryMode(0);
        theApp.m_aedInfo.Reset();
    }

    // The main dialog, when it opens, is closed with its Exit button or with the close box.
    void CloseDialogWith(bool exitButton) {
        QTimer::singleShot(0, [this, exitButton] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            dialogSeen_ = true;
            dialogSilent_ = theApp.m_bSilent;
            if (!exitButton) {
                dialog->close();
                return;
            }
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                if (button->text() == "&Exit") button->click();
        });
    }

    static unsigned char* Text(const char* s) { return reinterpret_cast<unsigned char*>(const_cast<char*>(s)); }

    IQorvel10x* server_ = nullptr;
    std::vector<RunnerCall> calls_;
    int runnerSets_ = 0;
    int runnerReturns_ = 0;
    bool dialogSeen_ = false;
    int dialogSilent_ = -1;
    qvtest::MessageRecorder recorder_;
    qvtest::TempDir config_;
    qvtest::ScopedEnv configDir_{"QORVEL_CONFIG_DIR", config_.Path().string()};
    qvtest::TempDir cwd_{true};
};

TEST_F(ComServer, AutomationLineRunsSilentlyAndItsResultIsReturned) {
    runnerSets_ = 3;
    runnerReturns_ = 3;
    int errCode = -1;
    ASSERT_EQ(server_->Start(Text("1 out.txt 3"), &errCode), S_OK);
    EXPECT_EQ(errCode, 3);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].line, "1 out.txt 3");
    EXPECT_EQ(calls_[0].silent, 1);
    EXPECT_EQ(calls_[0].lockCount, 1) << "the call is counted while it runs";
    EXPECT_FALSE(dialogSeen_);
    EXPECT_EQ(Module().GetLockCount(), 0);
    EXPECT_EQ(theApp.m_nResult, 0) << "the result is cleared after it was handed over";
}

TEST_F(ComServer, Start3ReturnsTheRunResultEvenWhenTheRunnerSaysOtherwise) {
    runnerSets_ = 0x7F00;
    runnerReturns_ = 5;
    int start = -1, start3 = -1;
    std::array<unsigned char, 60> info{};
    server_->Start(Text("2 in.txt 1"), &start);
    server_->Start3(Text("2 in.txt 1"), reinterpret_cast<unsigned char**>(info.data()), 0, &start3);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(start3, 0x7F00);
}

TEST_F(ComServer, ShortLinesAndLinesWithoutACommandShowTheDialogInNormalMode) {
    struct Case { const char* line; int expectedRunnerCalls; };
    for (Case c : {Case{"1 a", 0}, Case{"", 0}, Case{"99 x 1", 1}}) {
        calls_.clear();
        dialogSeen_ = false;
        runnerSets_ = 1;
        runnerReturns_ = 1;
        CloseDialogWith(true);
        int errCode = -1;
        std::array<unsigned char, 60> info{};
        ASSERT_EQ(server_->Start2(Text(c.line), reinterpret_cast<unsigned char**>(info.data()), &errCode), S_OK);
        EXPECT_EQ(static_cast<int>(calls_.size()), c.expectedRunnerCalls) << c.line;
        EXPECT_TRUE(dialogSeen_) << c.line;
        EXPECT_EQ(dialogSilent_, 0) << c.line;
        // A line that names no command leaves the result 1; a short line never reaches the runner.
        EXPECT_EQ(errCode, c.expectedRunnerCalls ? 1 : 0) << c.line;
    }
    int errCode = -1;
    CloseDialogWith(true);
    EXPECT_EQ(server_->Start(nullptr, &errCode), S_OK) << "a missing line counts as empty";
    EXPECT_TRUE(dialogSeen_);
}

TEST_F(ComServer, StartReportsTheResultOnlyWhenTheDialogEndedWithExit) {
    runnerSets_ = 1;
    runnerReturns_ = 1;
    int errCode = -1;
    CloseDialogWith(true);
    server_->Start(Text("77 nothing 1"), &errCode);
    EXPECT_EQ(errCode, 1);
    CloseDialogWith(false);
    server_->Start(Text("77 nothing 1"), &errCode);
    EXPECT_EQ(errCode, 0);
    // Start2 reports the result whichever way the dialog ended.
    std::array<unsigned char, 60> info{};
    CloseDialogWith(false);
    server_->Start2(Text("77 nothing 1"), reinterpret_cast<unsigned char**>(info.data()), &errCode);
    EXPECT_EQ(errCode, 1);
}

TEST_F(ComServer, FactoryModeComesFromStart3AndStaysForLaterCalls) {
    runnerReturns_ = 0;
    std::array<unsigned char, 60> info{};
    int errCode;
    for (auto [flag, expected] : {std::pair{1, 1}, {2, 0}, {1, 1}}) {
        server_->Start3(Text("5 0 1"), reinterpret_cast<unsigned char**>(info.data()), flag, &errCode);
        EXPECT_EQ(calls_.back().factory, expected) << flag;
    }
    server_->Start2(Text("5 0 1"), reinterpret_cast<unsigned char**>(info.data()), &errCode);
    server_->Start(Text("5 0 1"), &errCode);
    EXPECT_EQ(calls_[3].factory, 1);
    EXPECT_EQ(calls_[4].factory, 1);
}

TEST_F(ComServer, Start2AndStart3CopyExactlySixtyBytesOfTheIdentityBlock) {
    // The device identified during the call: the runner fills the application's block.
    theApp.SetCommandRunner([](CQorvel10App& app, const std::string&) {
        auto block = app.m_aedInfo.MutableBlock();
        std::iota(block.begin(), block.end(), static_cast<unsigned char>(1));
        return 0;
    });
    std::array<unsigned char, 64> buffer;
    buffer.fill(0xEE);
    int errCode = -1;
    ASSERT_EQ(server_->Start3(Text("1 f.txt 1"), reinterpret_cast<unsigned char**>(buffer.data()), 0, &errCode),
              S_OK);
    auto block = theApp.m_aedInfo.Block();
    EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[59], 60);
    EXPECT_EQ(buffer[60], 0xEE) << "nothing past the 60 bytes is touched";

    // A host that passes no buffer gets none. A later call that identifies no device hands
    // back that device's block with the default feature masks.
    EXPECT_EQ(server_->Start2(Text("1 f.txt 1"), nullptr, &errCode), S_OK);
    theApp.SetCommandRunner([](CQorvel10App&, const std::string&) { return 0; });
    qorvel::parameters::CAedInfo earlier;
    std::iota(earlier.MutableBlock().begin(), earlier.MutableBlock().end(), static_cast<unsigned char>(1));
    earlier.SetDefaultMasks();
    buffer.fill(0xEE);
    ASSERT_EQ(server_->Start2(Text("1 f.txt 1"), reinterpret_cast<unsigned char**>(buffer.data()), &errCode), S_OK);
    EXPECT_TRUE(std::equal(earlier.Block().begin(), earlier.Block().end(), buffer.begin()));
    EXPECT_EQ(buffer[60], 0xEE);
}

// A call that arrives while another call's exchange is under way (a host's call while the outer
// call's transfer dispatches events) is turned away at once: it runs nothing and changes nothing
// of the outer call, whose meter stays up and whose hold on the host's window stays until it
// returns, which ends both. Once the outer call is over the host calls again as it likes.
TEST_F(ComServer, ACallMadeDuringAnExchangeIsRefusedAndLeavesTheOuterCallAsItWas) {
    QPushButton hostWindow("host");
    int clicks = 0;
    QObject::connect(&hostWindow, &QPushButton::clicked, [&clicks] { ++clicks; });
    hostWindow.show();
    int calls = 0;
    bool shown = false;
    bool keptAfterNested = false;
    platform::com::HRESULT nestedResult = S_OK;
    int nested = -1;
    int resultAfterNested = -1;
    int factoryAfterNested = -1;
    theApp.SetCommandRunner([&](CQorvel10App& app, const std::string&) {
        ++calls;
        theComm.ShowMeter();
        shown = theComm.m_bMeterShown == 1;
        app.m_nResult = 5;
        nestedResult = server_->Start3(Text("1 nested.txt 1"), nullptr, 1, &nested);
        resultAfterNested = app.m_nResult;
        factoryAfterNested = app.m_bFactory;
        keptAfterNested = theComm.m_bMeterShown == 1;
        qvtest::ClickNow(hostWindow);
        return 0;
    });
    int errCode = -1;
    ASSERT_EQ(server_->Start(Text("1 outer.txt 1"), &errCode), S_OK);

    EXPECT_EQ(calls, 1) << "the nested call ran";
    EXPECT_EQ(nestedResult, platform::com::RPC_E_SERVERCALL_RETRYLATER);
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(resultAfterNested, 5);
    EXPECT_EQ(factoryAfterNested, 0);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(keptAfterNested) << "the nested call ended the outer call's meter";
    EXPECT_EQ(clicks, 0) << "the nested call gave the input back under the outer call";
    EXPECT_EQ(theComm.m_bMeterShown, 0) << "the outer call ends its meter";
    qvtest::ClickNow(hostWindow);
    EXPECT_EQ(clicks, 1) << "the input is given back once the outer call is over";

    theApp.SetCommandRunner([&](CQorvel10App&, const std::string&) { return ++calls, 0; });
    EXPECT_EQ(server_->Start(Text("1 later.txt 1"), &errCode), S_OK);
    EXPECT_EQ(calls, 2) << "a call after the exchange runs";
}

// In a fresh process whose host has no GUI application: 0 when a call that showed the meter
// (and so made the application) left neither the meter nor the application behind.
int CallThatShowsAMeterLeavesNothingBehind() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (QCoreApplication::instance()) return 2;
    IQorvel10x* server = nullptr;
    if (platform::com::ComObject<CQorvel10x>::Create(Module(), IID_IQorvel10x, reinterpret_cast<void**>(&server)) != S_OK)
        return 3;
    bool shown = false;
    theApp.SetCommandRunner([&shown](CQorvel10App&, const std::string&) {
        theComm.ShowMeter();  // a road that leaves its meter open
        shown = theComm.m_bMeterShown == 1 && QCoreApplication::instance();
        return 0;
    });
    int errCode = -1;
    server->Start(reinterpret_cast<unsigned char*>(const_cast<char*>("1 aed.txt 1")), &errCode);
    server->Release();
    theApp.SetCommandRunner(nullptr);
    if (!shown) return 4;
    if (theComm.m_bMeterShown) return 5;
    return QCoreApplication::instance() ? 6 : 0;
}

// A host that lets the module make the GUI application finds it ended when the call returns: its
// own exit does not meet it in the static destructors.
TEST(ComServerTeardown, ACallThatMadeTheGuiApplicationEndsItBeforeItReturns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh child: no application yet
    EXPECT_EXIT(std::exit(CallThatShowsAMeterLeavesNothingBehind()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
