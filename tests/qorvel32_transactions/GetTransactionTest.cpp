// This module's get against the simulated AED: through the main dialog's Get button with its
// location choice, and silently as the automation runner has it; a record the dialog has to
// correct, a refused device, a device on the legacy handshake.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/PcCardDrives.h"
#include "common/automation/HiddenDialogOf.h"
#include "common/maindialog/MainDialogIds.h"
#include "platform/drives/FakeDrives.h"
#include "tests/support/EarlierRecords.h"
#include "tests/support/ModalUser.h"
#include "tools/aedsim/Bytes.h"

#include "Qorvel32/ModuleTransactionHost.h"
#include "common/transactions/GetTransaction.h"
#include "common/transactions/TransactionDialog.h"
#include "common/transactions/TransactionHost.h"

#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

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

// The first get of a dialog, which starts from the defaults of type 9: the record read decides by
// its own model what is taken. A type-10 device's display options arrive; an early device's rates
// are its fixed ones whatever its bytes hold, so the get finds nothing to correct and the Set
// after it nothing to replace.
TEST_F(Qorvel32Get, AFreshDialogReadsByTheTypeOfTheRecordItGets) {
    struct Case {
        const char* what;
        const char* model;
        const char* code;
        std::function<void(aedsim::Block&)> record;
        std::function<void(CQorvel9xDlg&)> check;
    };
    auto noRates = [](aedsim::Block& r) {
        for (std::size_t at = 36; at < 42; ++at) r[at] = 0;
    };
    auto fixedRates = [](CQorvel9xDlg& d) {
        EXPECT_EQ(Word(F::kVfVtRate), 180);
        EXPECT_EQ(Word(F::kSvtRate), 0);
        EXPECT_EQ(d.GetDlgItemText(IDC_VFVT_RATE), "180");
    };
    const Case cases[] = {
        {"type 10", "00034400", "H6.30",
         [](aedsim::Block& r) {
             aedsim::PutLe32(r, 48, 77);
             aedsim::PutLe32(r, 52, 0xFFFFFFFF);
             r[88] = 0xFF;
         },
         [](CQorvel9xDlg& d) {
             EXPECT_EQ(theDoc.m_opParms.U32(F::kLcdContrast), 77u);
             EXPECT_EQ(theDoc.m_opParms.U32(F::kWhiteScreen), 0xFFFFFFFFu);
             EXPECT_EQ(Word(F::kManualButton), 255);
             EXPECT_EQ(d.GetDlgItemText(IDC_LCD_CONTRAST), "77");
             EXPECT_TRUE(d.IsDlgButtonChecked(IDC_WHITE_SCREEN));
             EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MANUAL_BUTTON));
         }},
        {"type 3 without rates", "00034100", "C3.02", noRates, fixedRates},
        {"type 1 without rates", "00006200", "C1.07", noRates, fixedRates},
        {"type 4 without rates", "00006400", "C4.11", noRates, fixedRates},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aed.model = aedsim::EarlierGenerationAed();
        aed.model.model = c.model;
        aed.model.codeFamily = std::string(c.code, 2);
        aed.model.codeNumber = std::string(c.code + 3, 2);
        for (std::size_t i = 0; i < 8; ++i) aed.model.parameters[12 + i] = static_cast<std::uint8_t>(c.model[i]);
        c.record(aed.model.parameters);
        recorder.Clear();
        auto dialog = OpenDialog();
        PressGet(*dialog);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        c.check(*dialog);
        if (!dialog->IsDlgItemEnabled(IDC_SET)) {
            ADD_FAILURE() << "Set is off";
            dialog->DestroyWindow();
            continue;
        }
        recorder.Clear();
        {
            ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }, [](QWidget& w) { ModalUser::Click(w, "&OK"); }});
            dialog->ClickButton(IDC_SET);
        }
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The setting of parameters was\nsuccessful."});
        dialog->DestroyWindow();
    }
}

// A device on the legacy handshake alone: it is told, and the get fails without judging the
// identity an earlier device left (one this module refused): no refusal, no identity handed on.
TEST_F(Qorvel32Get, ALegacyDeviceIsAFailureNotAStaleRefusal) {
    aed.Attach(aedsim::Attachment::Legacy);
    aed.legacyReply = "QV100";
    theDoc.m_aedInfo.MutableBlock()[qorvel::parameters::CAedInfo::kCapabilityOffset] = 4;  // refused before
    const std::vector<std::uint8_t> handedOnBefore(theApp.m_aedInfo.Block().begin(), theApp.m_aedInfo.Block().end());
    auto hidden = HiddenDialog();
    EXPECT_FALSE(hidden->GetAedParameters());
    EXPECT_GE(aed.legacyHandshakes, 1);  // the link reached the device
    EXPECT_NE(Log().find("Error Code 83"), std::string::npos) << Log();
    EXPECT_NE(theApp.m_nResult, qorvel::parameters::AED_REFUSED);
    EXPECT_TRUE(std::ranges::equal(theApp.m_aedInfo.Block(), handedOnBefore));
    EXPECT_EQ(hidden->m_bGetFailed, 1);
}

// Gets that stop at the command file or the reply: each says why once, takes no record and
// leaves Set off.
TEST_F(Qorvel32Get, AGetThatStopsAtTheFileOrTheReplyTakesNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string message;  // the last one
        std::vector<std::uint8_t> commands;
    };
    const std::string fileNotOpened = "Error Code 53\n\nThe binary part of requested file\ncould not be opened!";
    const std::string shortReply = "Error Code 42\n\nAn error has occurred while verifying data received from AED.";
    const std::vector<Case> cases{
        {"command file not creatable",
         [] { theDoc.m_paramFilePath = (std::filesystem::path(theDoc.m_paramFilePath) / "x").string(); },
         fileNotOpened, {0x0C}},
        {"reply without its record", [this] { aed.faults.headerOnlyReplyTo = 0x11; }, shortReply, {0x0C, 0x11}},
        // The receive itself failed: the link says why, and the reply file is not judged.
        {"reply lost",
         [this] {
             aed.faults.emptyReply = true;
             aed.faults.onlyCommand = 0x11;
         },
         "Error Code 32\n\nCommunications could not be established with the AED.", {0x0C, 0x11}},
    };
    const std::string paramFile = theDoc.m_paramFilePath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aed.faults = {};
        theDoc.m_paramFilePath = paramFile;
        auto dialog = OpenDialog();
        SetWord(F::kCprTime, 77);  // not the device's 120
        c.arrange();
        recorder.Clear();
        const std::size_t before = Commands().size();
        PressGet(*dialog);
        const auto texts = recorder.Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), c.message);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), shortReply), c.message == shortReply ? 1 : 0);
        EXPECT_EQ(dialog->m_bGetFailed, 1);
        EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));
        EXPECT_EQ(Word(F::kCprTime), 77);
        const std::vector<std::uint8_t> after = Commands();
        EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()), c.commands);
        EXPECT_FALSE(theComm.IsCommEstablished());
        dialog->DestroyWindow();
    }
}

// This module's get never clears the record: one that reads nothing (the location choice or the
// drive dialog cancelled, no device, no card) leaves the record the dialog shows, and one whose
// record the dialog corrected leaves the device's own, shown. Set and Restore stay as they were,
// in normal and factory mode, and the factory's model-number edit still decides them by the
// model alone; a Set after a corrected get writes the corrected record back, so a device whose
// record needs correction can be repaired from the dialog.
TEST_F(Qorvel32Get, AGetThatReadsNoRecordOrACorrectedOneLeavesSetAndRestoreAsTheyWere) {
    struct Road {
        const char* name;
        std::function<void()> fail;
        std::vector<ModalUser::Action> answers;  // the location choice and what follows it
    };
    const auto ok = [](QWidget& w) { ModalUser::Click(w, "&OK"); };
    const auto cancel = [](QWidget& w) { ModalUser::Click(w, "&Cancel"); };
    auto pressSet = [&](CQorvel9xDlg& dialog) {
        recorder.Clear();
        ModalUser user({ok, ok});
        dialog.ClickButton(IDC_SET);
    };
    // The simulator's record as a get and a Set with nothing changed leave it.
    {
        auto dialog = OpenDialog();
        PressGet(*dialog);
        pressSet(*dialog);
        dialog->DestroyWindow();
    }
    const aedsim::Block good = aed.model.parameters;
    platform::drives::FakeDrives noCard;
    platform::drives::FakeDrives aCard;
    std::filesystem::create_directories(cwd / "card");
    cwd.Write("card/KTV_DATA.ATA", std::string(4096, '\x12'));
    aCard.Add(cwd / "card", platform::drives::DriveKind::Removable, 1u << 30);
    const Road roads[] = {
        {"location cancelled", [] {}, {cancel}},
        {"no device", [this] { attached = false; }, {ok}},
        {"record corrected", [this] { SetDeviceWord(aed.model.parameters, 2, 100); }, {ok}},
        {"no card", [&] { theDoc.m_dataLocation = kLocationPcCard, theCardSearch.drives = &noCard; }, {ok}},
        {"drive dialog cancelled", [&] { theDoc.m_dataLocation = kLocationPcCard, theCardSearch.drives = &aCard; },
         {ok, cancel}},
    };
    for (int factory : {0, 1}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.name) + (factory ? ", factory" : ""));
            theApp.m_bFactory = factory;
            aed.model.parameters = good;
            auto dialog = OpenDialog();
            PressGet(*dialog);
            ASSERT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
            ASSERT_TRUE(dialog->IsDlgItemEnabled(IDC_RESTORE));

            road.fail();
            {
                ModalUser user(road.answers);
                dialog->ClickButton(IDC_GET);
            }
            EXPECT_EQ(dialog->m_bGetFailed, 1);
            attached = true;
            theCardSearch.drives = nullptr;
            theDoc.m_dataLocation = kLocationInternalMemory;
            EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
            EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_RESTORE));
            if (factory) {
                dialog->SetDlgItemText(IDC_MODEL_NUMBER, "88501");
                EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));
                dialog->SetDlgItemText(IDC_MODEL_NUMBER, "34400");
                EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
                EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_RESTORE));
            }

            pressSet(*dialog);
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The setting of parameters was\nsuccessful."});
            EXPECT_EQ(aed.model.parameters, good);  // the corrected maximum shocks are the AED's own 99
            dialog->DestroyWindow();
        }
    }
}

// The factory's configuration words after a get of a device whose record carries none (a later
// type below version 2, an earlier type): none are shown, whatever the AED read before had, and
// their edits are off, as nothing would send what they hold. A record that carries them shows
// its own, to be edited.
TEST_F(Qorvel32Get, ConfigurationWordsAreShownAndEditedWhereTheRecordCarriesThem) {
    struct Case {
        const char* device;
        bool carried;
    };
    auto become = [this](const qvtest::EarlierDevice& d, const qvtest::EarlierRecord& record) {
        aed.model.model = std::string(d.model);
        aed.model.codeFamily = std::string(d.code.substr(0, 2));
        aed.model.codeNumber = std::string(d.code.substr(3, 2));
        std::ranges::copy(record, aed.model.parameters.begin());
    };
    theApp.m_bFactory = 1;
    for (const Case c : {Case{"type8v1", false}, Case{"type10v1", false}, Case{"type6v3", false},
                         Case{"type8v2", true}, Case{"type12v4", true}}) {
        SCOPED_TRACE(c.device);
        auto dialog = OpenDialog();
        become(qvtest::kOtherEarlierDevice, qvtest::OtherRecord());
        PressGet(*dialog);
        ASSERT_EQ(dialog->GetDlgItemText(IDC_CONFIG1), "5E6F");
        ASSERT_TRUE(dialog->IsDlgItemEnabled(IDC_CONFIG1));

        const qvtest::EarlierDevice& d = qvtest::EarlierDeviceNamed(c.device);
        become(d, qvtest::DistinctiveRecord(d));
        recorder.Clear();
        PressGet(*dialog);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        EXPECT_EQ(Word(F::kConfigWord1), c.carried ? 0x1A2B : 0);
        EXPECT_EQ(Word(F::kConfigWord2), c.carried ? 0x3C4D : 0);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_CONFIG1), c.carried ? "1A2B" : "0");
        EXPECT_EQ(dialog->GetDlgItemText(IDC_CONFIG2), c.carried ? "3C4D" : "0");
        EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_CONFIG1), c.carried);
        EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_CONFIG2), c.carried);
        dialog->DestroyWindow();
    }
}

// The AED's card slot is no source of a get. The Get choice never leaves it: named by an earlier
// set, it opens on the PC card. Should a get still find it, it reads nothing and says nothing.
TEST_F(Qorvel32Get, TheAedCardSlotIsNoSourceOfAGet) {
    theDoc.m_dataLocation = kLocationAedCardSlot;
    auto dialog = OpenDialog();
    bool pcCardChecked = false;
    {
        ModalUser user({[&pcCardChecked](QWidget& w) {
            for (QRadioButton* radio : w.findChildren<QRadioButton*>()) {
                if (radio->text() == "&PC Card (PCMCIA) Socket") pcCardChecked = radio->isChecked();
            }
            ModalUser::Click(w, "&Cancel");
        }});
        dialog->ClickButton(IDC_GET);
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"Get Option Parameters"});
    }
    EXPECT_TRUE(pcCardChecked);
    dialog->DestroyWindow();

    // The shared get on a host whose choice leaves the card slot as it is.
    class CardSlotHost final : public qorvel::transactions::TransactionHost {
    public:
        qorvel::parameters::ParameterHost& Parameters() override { return module().Parameters(); }
        qorvel::link::CComm& Link() override { return module().Link(); }
        const qorvel::transactions::TransactionRules& Rules() const override { return module().Rules(); }
        bool IsSilent() const override { return module().IsSilent(); }
        void SetSilent(bool on) override { module().SetSilent(on); }
        int& RunResult() override { return module().RunResult(); }
        bool IsDeviceAccepted() const override { return module().IsDeviceAccepted(); }
        int IdentifyDevice() override { return module().IdentifyDevice(); }
        int RunParametersDlg() override { return module().RunParametersDlg(); }
        int ChooseGetLocation() override { return platform::ui::IDOK; }
        qorvel::transactions::Location CurrentLocation() const override { return module().CurrentLocation(); }

    private:
        static ModuleTransactionHost& module() { return qorvel32::TransactionHost(); }
    };
    class View final : public qorvel::transactions::TransactionDialog {
    public:
        int& ModelChangePending() override { return pending; }
        int& IdentityRefused() override { return refused; }
        int& GetFailed() override { return failed; }
        int& RecordCleared() override { return cleared; }
        void ParametersToControls() override {}
        void ControlsToParameters() override {}
        void EnableControls(int) override { ++enabled; }
        void EnableControl(int, bool on) override { enabled += on ? 1 : 0; }
        std::string ControlText(int) const override { return {}; }
        int ValidateParameters() override { return 0; }
        void CloseAsExit() override {}
        int pending = 0, refused = 0, failed = 0, cleared = 0, enabled = 0;
    };
    theDoc.m_dataLocation = kLocationAedCardSlot;
    SetWord(F::kCprTime, 77);
    recorder.Clear();
    CardSlotHost host;
    View view;
    EXPECT_FALSE(qorvel::transactions::GetAedParameters(host, view));
    EXPECT_EQ(view.failed, 1);
    EXPECT_EQ(view.enabled, 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(recorder.Texts().empty());
    EXPECT_EQ(Word(F::kCprTime), 77);
    EXPECT_EQ(theDoc.m_dataLocation, kLocationAedCardSlot);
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
    std::unique_ptr<qorvel::automation::HiddenMainDialog> hidden =
        qorvel::automation::MakeHiddenDialog<CQorvel9xDlg>();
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
