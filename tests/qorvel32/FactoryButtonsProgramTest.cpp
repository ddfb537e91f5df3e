// The main dialog's "&Set Battery" and "&Run MBAT" buttons against the simulator program on a
// pseudo-terminal behind COM1, as a person in the factory uses them: each opens its dialog, a
// request made there reaches the AED (the program's command log) and, where the AED answers
// with a value, the dialog shows it.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/ModuleMainDialogCommands.h"
#include "Qorvel32/data/MainDialogData.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalUser.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace qorvel32;
using qvtest::ModalUser;

// The identification that opens every exchange, as the log writes its code.
constexpr char kIdentify[] = "0c";

class Qorvel32FactoryButtonsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        theComm.SetMeterFactory(nullptr);
        theComm.EndComm();
        theApp.SetSilentMode(0);
        theApp.m_nResult = 0;
        theApp.m_bFactory = 1;  // the buttons are the factory's
        theDoc.m_port = 1;
        theDoc.m_programPath = dir.Path().string();
        theDoc.m_paramFilePath = (dir / "Parama1.tmp").string();
        theDoc.m_errorFilePath = (dir / "Errora1.tmp").string();
        ASSERT_TRUE(aed.Ready());
        ASSERT_TRUE(main.Create());
        main.SetCommands(&ModuleMainDialogCommands());
    }
    void TearDown() override {
        main.DestroyWindow();
        theComm.EndComm();
        theApp.m_bFactory = 0;
        theApp.m_nResult = 0;
        theDoc.m_programPath.clear();
    }

    // The command codes the AED received, identifications left out.
    std::vector<std::string> Commands() const {
        std::vector<std::string> codes;
        std::istringstream log(dir.Read("commands.log"));
        for (std::string code; std::getline(log, code);)
            if (code != kIdentify) codes.push_back(code);
        return codes;
    }

    qvtest::TempDir dir;
    qvtest::ScopedEnv com1{"QORVEL_COM1", (dir / "com1").string()};
    // An earlier-generation AED, unpaced.
    qvtest::AedsimProcess aed{AEDSIM_PATH,
                              (dir / "com1").string(),
                              {"--baud", "0", "--model", "00034350", "--code", "H6.23", "--cap-at", "37",
                               "--table-version", "1", "--no-identity", "--command-log",
                               (dir / "commands.log").string()}};
    qvtest::MessageRecorder recorder;
    CQorvel9xDlg main{nullptr};
};

// A mode chosen in the list goes as one battery setting; a lot number goes after the reset
// that tells the battery its type, so in two.
TEST_F(Qorvel32FactoryButtonsProgram, SetBatteryOpensADialogWhoseRequestsReachTheAed) {
    std::vector<std::string> afterMode;
    {
        ModalUser user({[&](QWidget& battery) {
            auto* lot = battery.findChild<QCheckBox*>();
            auto* modes = battery.findChild<QComboBox*>();
            auto* lotNumber = battery.findChild<QLineEdit*>();
            if (!lot || !modes || !lotNumber) {
                ADD_FAILURE() << "not the battery settings";
                battery.close();
                return;
            }
            lot->click();
            modes->setCurrentIndex(modes->findText("Burn In"));
            ModalUser::Click(battery, "OK");
            afterMode = Commands();
            lot->click();
            lotNumber->setText("4711");
            ModalUser::Click(battery, "OK");
            ModalUser::Click(battery, "&Exit");
        }});
        main.ClickButton(IDC_SET_BATTERY);
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"Battery Settings"});
    }
    aed.Terminate();
    EXPECT_EQ(afterMode, std::vector<std::string>{"80"});
    EXPECT_EQ(Commands(), (std::vector<std::string>{"80", "80", "80"}));
    EXPECT_TRUE(recorder.Texts().empty());
}

// An MBat test chosen in its list is sent, "Comms Test" is refused without sending, and a
// fixture command shows the value the AED answered.
TEST_F(Qorvel32FactoryButtonsProgram, RunMbatOpensAConsoleWhoseCommandsReachTheAed) {
    std::string flashStatus, lastError;
    {
        ModalUser user({[&](QWidget& console) {
            const auto lists = console.findChildren<QListWidget*>();
            auto* value = console.findChild<QLineEdit*>();
            if (lists.size() != 3 || !value) {
                ADD_FAILURE() << "not the MBat console";
                console.close();
                return;
            }
            QListWidget* mbat = lists[0];
            QListWidget* commands = lists[1];
            QListWidget* arguments = lists[2];
            mbat->setCurrentRow(3);
            mbat->setCurrentRow(23);  // "Comms Test"
            commands->setCurrentRow(16);  // "Test Flash Sector"
            arguments->setCurrentRow(12);
            ModalUser::Click(console, "&ATF Execute");
            flashStatus = value->text().toStdString();
            commands->setCurrentRow(14);  // "Read Last Error"
            ModalUser::Click(console, "&ATF Execute");
            lastError = value->text().toStdString();
            ModalUser::Click(console, "Cancel");
        }});
        main.ClickButton(IDC_RUN_MBAT);
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"MBat / Auto Test Fixture Control"});
    }
    aed.Terminate();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"69", "6c", "6b"}));
    EXPECT_EQ(flashStatus, "Status:0000 Start Address:00000000 Sector Length:00000000 Failure Address:00000000");
    EXPECT_EQ(lastError, "00");
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Not supported-serial port in use"});
}

}  // namespace
