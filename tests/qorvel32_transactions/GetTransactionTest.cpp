// This module's get against the simulated AED: through the main dialog's Get button with its
// location choice, and silently as the automation runner has it; a record the dialog has to
// correct, a refused device, a device on the legacy handshake.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/HiddenMainDialog.h"
#include "common/maindialog/MainDialogIds.h"
#include "tests/support/ModalUser.h"

#include <QTimer>

namespace {

using namespace qorvel32;
using qvtest::ModalUser;
using qvtest::Qorvel32TransactionTest;
using F = OpParmsDoc;
using namespace qorvel::maindialog;

constexpr const char* kGot = "Getting parameters was\nsuccessful.";
constexpr const char* kGotCorrected = "Error Code 56\n\nGetting parameters was\nnot successful.";

class Qorvel32Get : public Qorvel32TransactionTest {
protected:
    // The Get button of the dialog the user has open, OK in the location choice.
    void PressGet(qorvel32::CQorvel9xDlg& dialog) {
        ModalUser user({[this](QWidget& w) {
            titleAtChoice = w.windowTitle().toStdString();
            ModalUser::Click(w, "&OK");
        }});
        dialog.ClickButton(IDC_GET);
        titles = user.Titles();
    }
    std::string titleAtChoice;
    std::vector<std::string> titles;
};

TEST_F(Qorvel32Get, TheGetButtonReadsTheDevicesRecordAndEnablesSetAndRestore) {
    auto dialog = OpenDialog();
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));
    theComm.m_bBaudKnown = 1;
    PressGet(*dialog);
    EXPECT_EQ(titles, std::vector<std::string>{"Get Option Parameters"});
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
    EXPECT_EQ(recorder.Boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);
    EXPECT_EQ(dialog->m_bGetFailed, 0);
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_RESTORE));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_MAX_SHOCKS_SPIN));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CPR_TIME), "120");
    // The device's record in this module's layout, with its identity.
    EXPECT_EQ(Word(F::kCprTime), 120);
    EXPECT_EQ(Word(F::kVfVtRate), 160);
    EXPECT_EQ(Word(F::kSvtRate), 330);
    EXPECT_EQ(theDoc.m_opParms.ModelNumberValue(), 34400);
    // Identified (the rate negotiated afresh), got, identified once more.
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x0C, 0x11, 0x0C}));
    EXPECT_EQ(theApp.m_nResult, 0);
    EXPECT_EQ(std::string(theApp.m_aedInfo.Block().begin(), theApp.m_aedInfo.Block().begin() + 8), "00034400");
    EXPECT_FALSE(theComm.IsCommEstablished());
    dialog->DestroyWindow();
}

TEST_F(Qorvel32Get, CancelInTheLocationChoiceReadsNothing) {
    auto dialog = OpenDialog();
    ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&Cancel"); }});
    dialog->ClickButton(IDC_GET);
    EXPECT_EQ(user.Titles(), std::vector<std::string>{"Get Option Parameters"});
    EXPECT_EQ(dialog->m_bGetFailed, 1);
    dialog->DestroyWindow();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(recorder.Texts().empty());
}

// A device this module does not serve: no message, the run result tells, and the dialog closes
// as with Exit.
TEST_F(Qorvel32Get, ARefusedDeviceClosesTheDialog) {
    aed.model.capability[0] = 4;  // a capability table this module does not read
    // OK in the location choice; the main dialog is left to end by itself: only the refusal
    // ends it. Which of the two the user sees first depends on timing.
    auto act = [](QWidget& w) {
        if (w.windowTitle() == "Get Option Parameters") ModalUser::Click(w, "&OK");
    };
    ModalUser user({act, act, act});
    CQorvel9xDlg dialog(nullptr);
    // Run modally, Get pressed once it is up: it ends as with Exit.
    QTimer::singleShot(0, [&dialog] { dialog.ClickButton(IDC_GET); });
    EXPECT_EQ(dialog.DoModal(), 1);
    // The location choice and nothing else came up.
    std::vector<std::string> titles = user.Titles();
    std::erase(titles, "Qorvel");
    EXPECT_EQ(titles, std::vector<std::string>{"Get Option Parameters"});
    EXPECT_TRUE(recorder.Texts().empty());
    EXPECT_EQ(theApp.m_nResult, qorvel::parameters::AED_REFUSED);
    EXPECT_EQ(Commands(), std::vector<std::uint8_t>{0x0C});
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// A record the dialog has to correct is a failed get: the corrections are shown, Set stays off.
TEST_F(Qorvel32Get, ARecordThatNeedsCorrectionsIsAFailedGet) {
    SetDeviceWord(aed.model.parameters, 2, 100);  // maximum shocks above what type 10 takes
    auto dialog = OpenDialog();
    PressGet(*dialog);
    const auto texts = recorder.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Maximum Shocks"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1], kGotCorrected);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_SHOCKS), "99");
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));
    EXPECT_EQ(dialog->m_bGetFailed, 1);
    dialog->DestroyWindow();
    // Silently the same record makes the get fail, with both messages in the log.
    auto hidden = HiddenDialog();
    EXPECT_FALSE(hidden->GetAedParameters());
    EXPECT_NE(Log().find(kGotCorrected), std::string::npos);
    EXPECT_GE(theApp.m_nResult, 3);
}

TEST_F(Qorvel32Get, ALegacyDeviceIsToldAndNothingIsSent) {
    aed.Attach(aedsim::Attachment::Legacy);
    aed.legacyReply = "QV100";
    theDoc.m_aedInfo.MutableBlock()[qorvel::parameters::CAedInfo::kCapabilityOffset] = 4;  // refused before
    auto hidden = HiddenDialog();
    EXPECT_FALSE(hidden->GetAedParameters());
    // Judged on no identity of this get: a failure, not a refusal.
    EXPECT_NE(Log().find("Error Code 83"), std::string::npos) << Log();
    EXPECT_NE(theApp.m_nResult, qorvel::parameters::AED_REFUSED);
    EXPECT_TRUE(aed.Device().CommandCodes().empty());
}

// The automation runner's get: the serial link without a choice, no success message.
TEST_F(Qorvel32Get, ASilentGetReadsTheDeviceAndSaysNothing) {
    theDoc.m_dataLocation = kLocationPcCard;
    ModalUser noWindow({});
    auto hidden = HiddenDialog();
    EXPECT_TRUE(hidden->GetAedParameters());
    EXPECT_EQ(theDoc.m_dataLocation, kLocationInternalMemory);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(theApp.m_nResult, 0);
    EXPECT_EQ(Word(F::kMaxShocks), 99);
    EXPECT_TRUE(noWindow.Titles().empty());
}

// Notes whether the link still knew its rate when a transaction opened it, then opens it as the
// module does. Installed while it lives.
class RateWatch : public qorvel::module::DeviceLinkOpener {
public:
    RateWatch() { theApp.SetDeviceLink(this); }
    ~RateWatch() override { theApp.SetDeviceLink(nullptr); }
    RateWatch(const RateWatch&) = delete;
    RateWatch& operator=(const RateWatch&) = delete;

    int EstablishComm(int renegotiate) override {
        knownAtOpening.push_back(theComm.m_bBaudKnown);
        return ModuleDeviceLink().EstablishComm(renegotiate);
    }
    int LinkProtocol() const override { return ModuleDeviceLink().LinkProtocol(); }

    std::vector<int> knownAtOpening;
};

// Get and set both forget the rate before they open the link: the device is negotiated afresh.
TEST_F(Qorvel32Get, GetAndSetForgetTheRateBeforeOpening) {
    RateWatch watch;
    auto hidden = HiddenDialog();
    theComm.m_bBaudKnown = 1;
    ASSERT_TRUE(hidden->GetAedParameters()) << Log();
    theComm.m_bBaudKnown = 1;
    int result = 0;
    EXPECT_TRUE(hidden->SetAedParameters(&result, 0)) << Log();
    EXPECT_EQ(watch.knownAtOpening, (std::vector<int>{0, 0}));
}

// The main dialog the automation runner drives: no window, the get and a set attempt silently,
// the closing message into the log.
TEST_F(Qorvel32Get, TheAutomationRunnersHiddenDialog) {
    theApp.m_bSilent = 1;
    ModalUser noWindow({});
    std::unique_ptr<qorvel::automation::HiddenMainDialog> hidden = MakeHiddenMainDialog();
    ASSERT_NE(hidden, nullptr);
    ASSERT_TRUE(hidden->GetAedParameters()) << Log();
    SetWord(F::kCprTime, 90);
    aed.model.setStatus = 0x40;
    int result = 0;
    EXPECT_FALSE(hidden->SetAedParameters(&result, 0));
    EXPECT_EQ(result, 103);
    hidden->ShowSetResult(false, result);
    EXPECT_NE(Log().find("Error Code 11"), std::string::npos) << Log();
    EXPECT_GE(theApp.m_nResult, 3);
    EXPECT_EQ(DeviceWord(aed.model.parameters, 32), 90);  // the device stored it, and said no
    EXPECT_TRUE(noWindow.Titles().empty());
}

}  // namespace
