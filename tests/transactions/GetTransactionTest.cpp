// The get transaction through the module's main dialog against the simulated AED: the record
// read, kept and shown; the automation runner's silent get; and every road that ends it early.
#include "tests/transactions/ModuleTransactionFixture.h"

#include "common/maindialog/MainDialogIds.h"
#include "tests/link/FakeMeter.h"

#include <filesystem>

namespace {

using namespace qorvel::maindialog;
using qorvel10::theApp;
using qorvel10::theComm;
using qorvel10::theDoc;
using qvtest::kGet;
using qvtest::kIdentify;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kGetSucceeded = "Getting parameters was\nsuccessful.";
constexpr const char* kNotSupported = "Error Code 98\n\nAED Model not supported.";

class GetTransaction : public qvtest::ModuleTransactionTest {
protected:
    // The device's record as the document keeps it: the manual-button word without its high byte.
    Bytes KeptRecord() const {
        Bytes r = DeviceRecord();
        r[89] = 0;
        return r;
    }
    Bytes DocumentRecord() const { return {theDoc.m_opParms.Bytes().begin(), theDoc.m_opParms.Bytes().end()}; }
};

TEST_F(GetTransaction, InteractiveGetKeepsShowsAndEnables) {
    auto dialog = OpenDialog();
    ASSERT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));
    dialog->ClickButton(IDC_GET);

    ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kGetSucceeded});
    EXPECT_EQ(recorder.Boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);
    // Identified on opening, the get, identified once more.
    EXPECT_EQ(Commands(), (Bytes{kIdentify, kGet, kIdentify}));
    EXPECT_EQ(DocumentRecord(), KeptRecord());
    // The reply stays in the parameter file as the device sent it.
    EXPECT_EQ(FileBytes(theDoc.m_paramFilePath), DeviceRecord());
    EXPECT_EQ(dialog->m_bGetFailed, 0);
    EXPECT_EQ(theApp.m_nResult, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
    EXPECT_EQ(theApp.m_aedInfo.ModelNumber(), 34410);

    EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_SHOCKS), "99");
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CPR_TIME), "120");
    EXPECT_EQ(dialog->GetDlgItemText(IDC_MODEL_NUMBER), "00034410");
    EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_MANUAL_BUTTON));
    for (int id : {IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS, IDC_MAX_SHOCKS_SPIN, IDC_MAX_SHOCKS, IDC_DAYLIGHT_SAVING})
        EXPECT_TRUE(dialog->IsDlgItemEnabled(id)) << id;
    dialog->DestroyWindow();
}

TEST_F(GetTransaction, TheAutomationRunnersGetShowsNothing) {
    auto dialog = qvtest::ModuleTransactionTest::HiddenDialog();
    EXPECT_TRUE(dialog->GetAedParameters());
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(recorder.Boxes().empty());
    EXPECT_EQ(DocumentRecord(), KeptRecord());
    EXPECT_EQ(theApp.m_nResult, 0);
    EXPECT_EQ(Commands(), (Bytes{kIdentify, kGet, kIdentify}));
}

TEST_F(GetTransaction, TheMeterShowsEachStepAndCloses) {
    qvtest::MeterLog meter;
    theComm.SetMeterFactory([&meter](qorvel::link::CComm&) { return std::make_unique<qvtest::FakeMeter>(meter); });
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters());
    // The identification on opening and after the record has a meter of its own.
    EXPECT_EQ(meter.statuses,
              (std::vector<std::string>{"Sending command...", "Receiving AED Device ID...", "Completed!",
                                        "Sending command...", "Completed!", "Receiving Parameters...", "Completed!",
                                        "Sending command...", "Receiving AED Device ID...", "Completed!"}));
    EXPECT_EQ(meter.created, 3);
    EXPECT_EQ(meter.destroyed, 3);
}

// A device this module does not serve: message 8098, the record cleared, nothing sent, and
// interactively every control off.
TEST_F(GetTransaction, ADeviceThisModuleDoesNotServe) {
    aed.model.capability[10] = 0;  // no 30-second CPR prompts: the earlier generation's
    {
        auto hidden = HiddenDialog();
        EXPECT_FALSE(hidden->GetAedParameters());
        EXPECT_EQ(Log(), std::string(kNotSupported) + "\r\n");
        EXPECT_EQ(hidden->m_bIdentityRefused, 1);
        EXPECT_EQ(DocumentRecord(), Bytes(128, 0));
        EXPECT_EQ(Commands(), Bytes{kIdentify});
    }
    theApp.m_bSilent = 0;
    aed.model.capability[10] = 1;
    auto dialog = OpenDialog();
    dialog->ClickButton(IDC_GET);
    ASSERT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
    recorder.Clear();
    aed.model.capability[10] = 0;
    dialog->ClickButton(IDC_GET);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kNotSupported});
    for (int id : {IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS, IDC_MAX_SHOCKS, IDC_DAYLIGHT_SAVING})
        EXPECT_FALSE(dialog->IsDlgItemEnabled(id)) << id;
    dialog->DestroyWindow();
}

// The device asks for a newer host: refused unless the user confirms; silently never.
TEST_F(GetTransaction, TheIdentityCheckRefusesOrTheUserConfirms) {
    aed.model.requiredHostVersion = std::array<std::uint16_t, 2>{11, 0};
    struct Case { bool silent; int answer; bool read; };
    for (Case c : {Case{true, 0, false}, Case{false, platform::ui::IDNO, false}, Case{false, platform::ui::IDYES, true}}) {
        SCOPED_TRACE(c.silent ? "silent" : c.answer == platform::ui::IDYES ? "confirmed" : "declined");
        theApp.m_bSilent = c.silent;
        theApp.m_nResult = 0;
        recorder.Clear();
        if (c.answer) recorder.Answer({c.answer});
        const std::size_t before = Commands().size();
        qorvel10::CQorvelDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetAedParameters(), c.read);
        EXPECT_EQ(theApp.m_nResult, c.read ? 0 : 0x7F00);
        EXPECT_EQ(Commands().size() - before, c.read ? 3u : 1u);
        if (!c.silent) {
            ASSERT_FALSE(recorder.Boxes().empty());
            EXPECT_NE(recorder.Boxes()[0].text.find("11"), std::string::npos) << recorder.Boxes()[0].text;
        } else {
            // The question went to the log; a message logged later keeps the refusal.
            EXPECT_NE(Log().find("11"), std::string::npos);
            theApp.ShowMessageText("later", 0, 0);
            EXPECT_EQ(theApp.m_nResult, 0x7F00);
        }
    }
}

// A get inside a model change reads even a device this module does not serve; interactively it
// gives the flag back as it found it, silently it clears it.
TEST_F(GetTransaction, AModelChangeReadsAnyDevice) {
    aed.model.capability[10] = 0;  // the earlier generation's
    struct Case { bool silent; int pendingAfter; };
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.silent ? "silent" : "interactive");
        recorder.Clear();
        std::unique_ptr<qorvel10::CQorvelDlg> dialog = c.silent ? HiddenDialog() : OpenDialog();
        dialog->m_bModelChangePending = 1;
        EXPECT_TRUE(dialog->GetAedParameters());
        EXPECT_EQ(dialog->m_bIdentityRefused, 0);
        EXPECT_EQ(dialog->m_bModelChangePending, c.pendingAfter);
        EXPECT_EQ(DocumentRecord(), KeptRecord());
        EXPECT_EQ(recorder.Texts(), c.silent ? std::vector<std::string>{} : std::vector<std::string>{kGetSucceeded});
        if (!c.silent) {
            EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
            dialog->DestroyWindow();
        }
    }
}

TEST_F(GetTransaction, ALegacyDeviceIsToldAndNothingIsSent) {
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters());  // a device of this generation was there before
    const std::size_t before = Commands().size();
    aed.Attach(aedsim::Attachment::Legacy);
    EXPECT_FALSE(dialog->GetAedParameters());
    // After what the identification attempt logged, the link opening says why nothing follows.
    const std::string logged = Log();
    const std::string legacy = "Error Code 83\n\nThis AED does not support\ncode updates.\r\n";
    ASSERT_GE(logged.size(), legacy.size());
    EXPECT_EQ(logged.substr(logged.size() - legacy.size()), legacy);
    EXPECT_EQ(Commands().size(), before);
    EXPECT_EQ(aed.legacyHandshakes, 1);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// Gets that end early: each says why, reads nothing and leaves Set disabled.
TEST_F(GetTransaction, FailedGetsLeaveSetDisabled) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;  // the last message
        Bytes commands;
    };
    const std::vector<Case> cases{
        {"no device", [this] { attached = false; }, "Error Code 84\n\nConnection with the AED\nwas not established.", {}},
        {"reply lost",
         [this] {
             aed.faults.emptyReply = true;
             aed.faults.onlyCommand = kGet;
         },
         "Error Code 32\n\nCommunications could not be established with the AED.", {kIdentify, kGet}},
        {"parameter file cannot be made",
         [] { std::filesystem::create_directory(theDoc.m_paramFilePath); },
         "Error Code 53\n\nThe binary part of requested file\ncould not be opened!", {kIdentify}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = OpenDialog();
        c.arrange();
        recorder.Clear();
        const Bytes before = Commands();
        dialog->ClickButton(IDC_GET);
        ASSERT_FALSE(recorder.Texts().empty());
        EXPECT_EQ(recorder.Texts().back(), c.message);
        EXPECT_EQ(dialog->m_bGetFailed, 1);
        const Bytes after = Commands();
        EXPECT_EQ(Bytes(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end()), c.commands);
        for (int id : {IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS}) EXPECT_FALSE(dialog->IsDlgItemEnabled(id)) << id;
        EXPECT_FALSE(theComm.IsCommEstablished());
        dialog->DestroyWindow();
        attached = true;
        aed.faults = {};
        std::filesystem::remove(theDoc.m_paramFilePath);
    }
}

}  // namespace
