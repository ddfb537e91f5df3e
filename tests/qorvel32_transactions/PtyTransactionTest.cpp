// This module's get and set over a pseudo-terminal against the aedsim program: silently as an
// automation run makes them, and through the main dialog's buttons offscreen; and a silent set
// with no device at all.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "common/maindialog/MainDialogIds.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/ModalUser.h"

namespace {

using namespace qorvel32;
using qvtest::ModalUser;
using F = OpParmsDoc;

class Qorvel32Pty : public qvtest::Qorvel32TransactionTest {
protected:
    void SetUp() override {
        Qorvel32TransactionTest::SetUp();
        theComm.SetPortOpener(SystemPort);
    }
    // The program on a link that COM1 names, an earlier-generation AED, with these options.
    std::unique_ptr<qvtest::AedsimProcess> Start(std::vector<std::string> options) {
        options.insert(options.begin(), {"--earlier-generation", "--command-log", (cwd / "commands.log").string()});
        auto program = std::make_unique<qvtest::AedsimProcess>(AEDSIM_PATH, link, std::move(options));
        EXPECT_TRUE(program->Ready());
        return program;
    }
    const std::string link = (cwd / "com1").string();
    qvtest::ScopedEnv com1{"QORVEL_COM1", link};
};

TEST_F(Qorvel32Pty, ASilentGetAndSetOfTheProgramsRecord) {
    auto program = Start({"--status", "0x8000"});
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters()) << Log();
    EXPECT_EQ(Word(F::kCprTime), 120);
    SetWord(F::kCprTime, 150);
    int result = 0;
    EXPECT_TRUE(dialog->SetAedParameters(&result, 0)) << Log();
    EXPECT_EQ(result, 0);  // silently the daylight-saving note changes nothing
    EXPECT_EQ(theApp.m_nResult, 0);
    EXPECT_EQ(Log(), "");
    // The device holds what was written.
    SetWord(F::kCprTime, 60);
    ASSERT_TRUE(dialog->GetAedParameters()) << Log();
    EXPECT_EQ(Word(F::kCprTime), 150);
    EXPECT_EQ(program->Terminate(), 0);
    EXPECT_EQ(cwd.Read("commands.log"), "0c\n11\n0c\n0c\n12\n0c\n11\n0c\n");
}

// A device that reports another value than was sent: the automation run's set fails and says
// which parameter.
TEST_F(Qorvel32Pty, ASilentSetThatTheDeviceDoesNotConfirmFails) {
    auto program = Start({"--change-set-reply", "32=90"});
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters()) << Log();
    int result = 0;
    EXPECT_FALSE(dialog->SetAedParameters(&result, 0));
    EXPECT_EQ(result, 109);
    dialog->ShowSetResult(false, result);
    EXPECT_NE(Log().find("Error Code 93\n\nWrong parameters returned from AED.\n\nCPR Time"), std::string::npos) << Log();
    EXPECT_GE(theApp.m_nResult, 3);
}

// No device on the port: nothing is written, and the run says so.
TEST_F(Qorvel32Pty, ASilentSetWithNoDeviceEndsWithARunResultOfAtLeast3) {
    auto dialog = HiddenDialog();
    theDoc.m_opParms.WriteModelText("34400");
    int result = 0;
    EXPECT_FALSE(dialog->SetAedParameters(&result, 0));
    EXPECT_EQ(result, 112);
    dialog->ShowSetResult(false, result);
    EXPECT_GE(theApp.m_nResult, 3);
    EXPECT_NE(Log().find("Error Code 41\n\nThe setting of parameters was not successful."), std::string::npos) << Log();
}

// A person's get and set through the main dialog's buttons, against the program.
TEST_F(Qorvel32Pty, AnInteractiveGetAndSetThroughTheButtons) {
    auto program = Start({});
    auto dialog = OpenDialog();
    {
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        dialog->ClickButton(qorvel::maindialog::IDC_GET);
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"Get Option Parameters"});
    }
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Getting parameters was\nsuccessful."});
    ASSERT_TRUE(dialog->IsDlgItemEnabled(qorvel::maindialog::IDC_SET));
    dialog->SetDlgItemText(qorvel::maindialog::IDC_CPR_TIME, "90");
    recorder.Clear();
    {
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }, [](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        dialog->ClickButton(qorvel::maindialog::IDC_SET);
        EXPECT_EQ(user.Titles(), (std::vector<std::string>{"Selectable Options", "Set Option Parameters"}));
    }
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The setting of parameters was\nsuccessful."});
    dialog->DestroyWindow();
    EXPECT_EQ(program->Terminate(), 0);
    EXPECT_EQ(cwd.Read("commands.log"), "0c\n11\n0c\n0c\n12\n");
    EXPECT_EQ(Word(F::kCprTime), 90);
}

// The card in the AED's slot is written by its own command, and the program keeps it apart from
// the memory: a get afterwards reads the memory as it was.
TEST_F(Qorvel32Pty, TheCardSlotIsWrittenApartFromTheMemory) {
    auto program = Start({});
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters()) << Log();
    theApp.m_bSilent = 0;
    theDoc.m_dataLocation = kLocationAedCardSlot;
    SetWord(F::kCprTime, 90);
    int result = 0;
    EXPECT_TRUE(dialog->SetAedParameters(&result, 1)) << result;
    theApp.m_bSilent = 1;
    ASSERT_TRUE(dialog->GetAedParameters()) << Log();
    EXPECT_EQ(Word(F::kCprTime), 120);
    EXPECT_EQ(program->Terminate(), 0);
    EXPECT_EQ(cwd.Read("commands.log"), "0c\n11\n0c\n0c\n16\n0c\n11\n0c\n");
}

TEST_F(Qorvel32Pty, TheProgramRefusesAChangeOutsideTheRecord) {
    for (const char* change : {"124=1", "32", "32=0x10000", "x=1"}) {
        SCOPED_TRACE(change);
        qvtest::AedsimProcess program(AEDSIM_PATH, link, {"--earlier-generation", "--change-set-reply", change});
        EXPECT_EQ(program.WaitForExit(std::chrono::seconds(5)), 2);
    }
}

}  // namespace
