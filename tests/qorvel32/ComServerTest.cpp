// The three Start methods of this module's class, in a process that holds the current module
// too: which road they take, what they return and what they copy back to the host.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CQorvel10x.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9.h"
#include "platform/com/ComObject.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/MessageRecorder.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace {
using namespace qorvel32;
using platform::com::S_OK;

using Block = std::array<unsigned char, 60>;

unsigned char* Text(const char* s) { return reinterpret_cast<unsigned char*>(const_cast<char*>(s)); }
unsigned char** Buffer(Block& b) { return reinterpret_cast<unsigned char**>(b.data()); }

class Qorvel32ComServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        ASSERT_EQ(platform::com::ComObject<CQorvel9>::Create(Module(), IID_IQorvel9, reinterpret_cast<void**>(&server_)),
                  S_OK);
        theApp.m_aedInfo.Reset();
    }
    void TearDown() override {
        server_->Release();
        theApp.SetCommandRunner(nullptr);
        theApp.SetFactoryMode(0);
        theApp.m_aedInfo.Reset();
    }

    // The main dialog, once it is open, is closed with its Exit button or with the close box; a
    // dialog without Exit is closed all the same (and the test notices).
    void CloseDialogWith(bool exitButton) {
        auto* poll = new QTimer(&timers_);
        QObject::connect(poll, &QTimer::timeout, [this, poll, exitButton] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            poll->deleteLater();
            poll->stop();
            dialogs_.push_back(dialog->windowTitle().toStdString());
            dialogSilent_ = theApp.m_bSilent;
            if (exitButton)
                for (auto* button : dialog->findChildren<QAbstractButton*>())
                    if (button->text() == "&Exit") return button->click();
            dialog->close();
        });
        poll->start(5);
    }

    QObject timers_;  // a poll whose dialog never came ends with the test
    IQorvel9* server_ = nullptr;
    std::vector<std::string> dialogs_;
    int dialogSilent_ = -1;
    qvtest::TempDir cwd{true};
    qvtest::TempDir config;
    qvtest::ScopedEnv env{"QORVEL_CONFIG_DIR", config.Path().string()};
    qvtest::MessageRecorder recorder_;
};

TEST_F(Qorvel32ComServer, TheApplicationIsSilentFromItsConstruction) {
    CQorvel32App fresh;
    EXPECT_EQ(fresh.m_bSilent, 1);
    EXPECT_EQ(fresh.m_nResult, 0);
    EXPECT_TRUE(std::all_of(fresh.m_aedInfo.Block().begin(), fresh.m_aedInfo.Block().end(),
                            [](auto b) { return b == 0; }));
}

TEST_F(Qorvel32ComServer, ALineThatNamesNoCommandShowsTheMainDialog) {
    // The module's own runner: a number without a row gives 1, so the dialog runs in normal mode
    // and the result is 1.
    for (const char* line : {"25 out.txt 3", "36 in.txt 1", "12345"}) {
        dialogs_.clear();
        CloseDialogWith(true);
        Block info{};
        int errCode = -1;
        ASSERT_EQ(server_->Start2(Text(line), Buffer(info), &errCode), S_OK);
        EXPECT_EQ(errCode, 1) << line;
        EXPECT_EQ(dialogs_, std::vector<std::string>{"Qorvel"}) << "the main dialog, in normal mode";
        EXPECT_EQ(dialogSilent_, 0);
        EXPECT_EQ(cwd.Read("CmdErrLog.txt"), "") << line;
    }
    EXPECT_EQ(Module().GetLockCount(), 0);
    EXPECT_EQ(theApp.m_nResult, 0) << "the result is cleared after it was handed over";
}

TEST_F(Qorvel32ComServer, StartReportsTheResultOnlyWhenTheDialogEndedWithExit) {
    int errCode = -1;
    CloseDialogWith(true);
    server_->Start(Text("77 nothing 1"), &errCode);
    EXPECT_EQ(errCode, 1);
    CloseDialogWith(false);
    server_->Start(Text("77 nothing 1"), &errCode);
    EXPECT_EQ(errCode, 0);
    ASSERT_EQ(dialogs_.size(), 2u);
}

TEST_F(Qorvel32ComServer, AnInstalledRunnerRunsSilentlyInFactoryModeFromStart3On) {
    struct Call {
        int silent, factory;
        long calls;
    };
    std::vector<Call> calls;
    theApp.SetCommandRunner([&](CQorvel32App& app, const std::string&) {
        calls.push_back({app.m_bSilent, app.m_bFactory, Module().GetLockCount()});
        app.m_nResult = 0x7F00;
        return 5;
    });
    Block info{};
    int start3 = -1, start = -1;
    server_->Start3(Text("1 a.txt 1"), Buffer(info), 1, &start3);
    server_->Start(Text("1 a.txt 1"), &start);
    EXPECT_EQ(start3, 0x7F00) << "Start3 gives the run result";
    EXPECT_EQ(start, 5) << "Start gives the runner's answer";
    ASSERT_EQ(calls.size(), 2u);
    for (const Call& c : calls) {
        EXPECT_EQ(c.silent, 1);
        EXPECT_EQ(c.factory, 1) << "factory mode stays for later calls";
        EXPECT_EQ(c.calls, 1);
    }
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(Qorvel32ComServer, EachModuleHandsOutItsOwnBlock) {
    // Nothing identified yet: this module hands out 60 zero bytes, the current one its empty
    // block with the default masks.
    qorvel10::IQorvel10x* current = nullptr;
    ASSERT_EQ(platform::com::ComObject<qorvel10::CQorvel10x>::Create(qorvel10::Module(), qorvel10::IID_IQorvel10x,
                                                                      reinterpret_cast<void**>(&current)),
              S_OK);
    Block earlier, later;
    earlier.fill(0xEE);
    later.fill(0xEE);
    int errCode = -1;
    CloseDialogWith(true);
    ASSERT_EQ(server_->Start2(Text(""), Buffer(earlier), &errCode), S_OK);
    EXPECT_EQ(errCode, 0);
    // The current module's dialog reads the settings when it opens: a port, so no detection runs.
    config.Write("Qorvel.ini", "[CommPort]\nPort=1\n");
    qorvel10::theApp.SetAutoDetector([](qorvel10::CQorvel10App&) {});
    CloseDialogWith(true);
    ASSERT_EQ(current->Start2(Text(""), Buffer(later), &errCode), S_OK);
    qorvel10::theApp.SetAutoDetector(nullptr);
    current->Release();
    EXPECT_EQ(earlier, Block{});
    qorvel::parameters::CAedInfo withDefaults;
    withDefaults.SetDefaultMasks();
    EXPECT_TRUE(std::equal(later.begin(), later.end(), withDefaults.Block().begin()));
    EXPECT_EQ(dialogs_.size(), 2u);

    // The current module's class is not this module's interface.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(server_->QueryInterface(qorvel10::IID_IQorvel10x, &other), platform::com::E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST_F(Qorvel32ComServer, TheIdentifiedBlockIsHandedOutAsItStandsInLaterCalls) {
    // The device identified during a call: its block, masks included, stays for later calls.
    theApp.SetCommandRunner([](CQorvel32App& app, const std::string&) {
        auto block = app.m_aedInfo.MutableBlock();
        std::iota(block.begin(), block.end(), static_cast<unsigned char>(1));
        return 0;
    });
    std::array<unsigned char, 64> buffer;
    buffer.fill(0xEE);
    int errCode = -1;
    ASSERT_EQ(server_->Start3(Text("1 f.txt 1"), reinterpret_cast<unsigned char**>(buffer.data()), 0, &errCode), S_OK);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[59], 60);
    EXPECT_EQ(buffer[60], 0xEE) << "nothing past the 60 bytes is touched";

    theApp.SetCommandRunner([](CQorvel32App&, const std::string&) { return 0; });
    buffer.fill(0xEE);
    ASSERT_EQ(server_->Start2(Text("1 f.txt 1"), reinterpret_cast<unsigned char**>(buffer.data()), &errCode), S_OK);
    for (std::size_t i = 0; i < 60; ++i) EXPECT_EQ(buffer[i], i + 1) << i;
}

}  // namespace
