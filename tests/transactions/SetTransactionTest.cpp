// The set transaction and its handlers through the module's main dialog against the simulated
// AED: the status word's verdict, the read-back, the two interactive attempts, the confirmation
// list, the table-version guard, restore defaults, the factory model-number change, and the
// roads on which nothing is written.
#include "tests/transactions/ModuleTransactionFixture.h"

#include "common/maindialog/MainDialogIds.h"
#include "tests/link/FakeMeter.h"
#include "tests/support/ModalPress.h"
#include "tests/support/ModalUser.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace qorvel::maindialog;
using qorvel10::theApp;
using qorvel10::theComm;
using qorvel10::theDoc;
using qvtest::kGet;
using qvtest::kIdentify;
using qvtest::kSet;
using qvtest::kSetFactory;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kWritten = "The setting of parameters was\nsuccessful.";
constexpr const char* kNotWritten = "Error Code 41\n\nThe setting of parameters was not successful.";
constexpr const char* kShortReply = "Error Code 42\n\nAn error has occurred while verifying data received from AED.";
constexpr const char* kFileNotOpened = "Error Code 53\n\nThe binary part of requested file\ncould not be opened!";
constexpr const char* kNoConnection = "Error Code 84\n\nConnection with the AED\nwas not established.";
constexpr const char* kNotSupported = "Error Code 98\n\nAED Model not supported.";

class SetTransaction : public qvtest::ModuleTransactionTest {
protected:
    // A main dialog after a successful get, with no message left.
    std::unique_ptr<qorvel10::CQorvelDlg> DialogAfterGet() {
        auto dialog = OpenDialog();
        dialog->ClickButton(IDC_GET);
        EXPECT_EQ(dialog->m_bGetFailed, 0);
        recorder.Clear();
        commandsBefore = Commands().size();
        return dialog;
    }
    // The commands since DialogAfterGet.
    Bytes NewCommands() {
        const Bytes all = Commands();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(commandsBefore), all.end());
    }
    std::size_t commandsBefore = 0;
};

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
        return qorvel10::ModuleDeviceLink().EstablishComm(renegotiate);
    }
    int LinkProtocol() const override { return qorvel10::ModuleDeviceLink().LinkProtocol(); }

    std::vector<int> knownAtOpening;
};

// The reply's status word decides; a written record is verified; each outcome closes with its
// message. One attempt each (attempt 1 shows no confirmation list).
TEST_F(SetTransaction, TheStatusWordDecides) {
    struct Case {
        std::uint32_t status;
        std::uint16_t daylightSaving;
        bool completed;
        int result;
        std::string message;
    };
    const std::vector<Case> cases{
        {0, 255, true, 0, kWritten},
        {0x8000, 255, true, 1,
         "The setting of parameters was successful.\n\nDaylight Saving Time has been enabled;\nthe internal AED time "
         "should be verified."},
        {0x8000, 0, true, 2,
         "The setting of parameters was successful.\n\nDaylight Saving Time has been disabled;\nthe internal AED time "
         "should be verified."},
        {0x10000000, 255, false, 101, "Error Code 90\n\n Request to change Brisken K7 parameters was denied."},
        {0x10008000, 255, false, 102, kNotWritten},
        {0x100, 255, false, 102, kNotWritten},
        {0x140, 255, false, 102, kNotWritten},  // a bit outside 0x80C0 before 0x40
        {0x40, 255, false, 103,
         "Error Code 11\n\nA Continue CPR Voice Prompt is not available\nin the current prompt set.\n\nThe setting of "
         "parameters was not successful."},
        {0x80, 255, false, 104,
         "Error Code 12\n\nAn Asystole Voice Prompt is not available\nin the current prompt set.\n\nThe setting of "
         "parameters was not successful."},
        {0x80C0, 255, false, 103,
         "Error Code 11\n\nA Continue CPR Voice Prompt is not available\nin the current prompt set.\n\nThe setting of "
         "parameters was not successful."},
    };
    auto dialog = DialogAfterGet();
    qvtest::ModalUser noWindow({});  // attempt 1 shows no list: a window would be a fault
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        recorder.Clear();
        aed.model.setStatus = c.status;
        theDoc.m_opParms.SetDaylightSaving(c.daylightSaving);
        theApp.m_nResult = 5;
        int result = 0;
        const bool completed = dialog->SetAedParameters(&result, 1);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(result, c.result);
        if (completed) {
            EXPECT_EQ(theApp.m_nResult, 0);
        }
        dialog->ShowSetResult(completed, result);
        ASSERT_EQ(recorder.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(recorder.Boxes()[0].style & platform::ui::MB_ICONMASK,
                  completed ? platform::ui::MB_ICONINFORMATION : 0u);
        // The device got the record as this module sends it outside the factory.
        const auto& sent = aed.Device().LastCommand();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0][0], kSet);
        EXPECT_TRUE(std::all_of(sent[1].begin() + 12, sent[1].begin() + 28, [](auto b) { return b == 0; }));
        EXPECT_EQ(sent[1][89], 0xFF);
        EXPECT_EQ(sent[1][6], c.daylightSaving);
        // The reply stays in the error file.
        const Bytes reply = FileBytes(theDoc.m_errorFilePath);
        ASSERT_EQ(reply.size(), 128u);
        EXPECT_EQ(reply[124] | reply[125] << 8 | reply[126] << 16 | static_cast<std::uint32_t>(reply[127]) << 24,
                  c.status);
        EXPECT_FALSE(theComm.IsCommEstablished());
    }
    // Silently a written record leaves the result as the caller set it, daylight saving or not.
    theApp.m_bSilent = 1;
    aed.model.setStatus = 0x8000;
    int result = 0;
    EXPECT_TRUE(dialog->SetAedParameters(&result, 0));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(noWindow.Titles().empty());
    dialog->DestroyWindow();
}

// Every closing message, by whether the set completed and its result.
TEST_F(SetTransaction, EachResultClosesWithItsMessage) {
    struct Case { bool completed; int result; std::string message; };
    const std::vector<Case> cases{
        {true, 0, kWritten},
        {true, 1, "The setting of parameters was successful.\n\nDaylight Saving Time has been enabled;\nthe internal "
                  "AED time should be verified."},
        {true, 2, "The setting of parameters was successful.\n\nDaylight Saving Time has been disabled;\nthe internal "
                  "AED time should be verified."},
        {false, 100, kShortReply},
        {false, 101, "Error Code 90\n\n Request to change Brisken K7 parameters was denied."},
        {false, 102, kNotWritten},
        {false, 103, "Error Code 11\n\nA Continue CPR Voice Prompt is not available\nin the current prompt set.\n\nThe "
                     "setting of parameters was not successful."},
        {false, 104, "Error Code 12\n\nAn Asystole Voice Prompt is not available\nin the current prompt set.\n\nThe "
                     "setting of parameters was not successful."},
        {false, 105, kNotWritten},
        {false, 106, "Error Code 88\n\nThis model of AED is not supported \n\nor invalid model number."},
        {false, 107, "Error Code 89\n\nNot a programmable AED."},
        {false, 108, "SVT rate should be greater than VF/VT rate. \nPlease reset SVT or VF/VT rate and try again."},
        {false, 109, "Error Code 93\n\nWrong parameters returned from AED.\n\nCPR Time"},
        {false, 110, ""},
        {false, 112, kNotWritten},
        {false, 114, kNotWritten},
        {false, 116, "Error Code 108 \n\nInvalid number of Maximum Shocks.\nEnter a value between 3 and 99, or enter "
                     "255."},
        {false, 117, "Error Code 87\n\nInvalid CPR Time.\n\nPlease enter a value between 60 and 180 seconds."},
        {true, 105, ""},   // no completed set has a failure's message
        {false, 0, ""},    // a device refused by this module: its message came before
    };
    qorvel10::CQorvelDlg dialog(nullptr);
    theDoc.m_strCompare = "CPR Time";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.completed) + "/" + std::to_string(c.result));
        recorder.Clear();
        dialog.ShowSetResult(c.completed, c.result);
        EXPECT_EQ(recorder.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// A command the device does not take: nothing written, after both attempts.
TEST_F(SetTransaction, ACommandThatCannotBeSentIsAFailure) {
    auto dialog = DialogAfterGet();
    aed.faults.nakCommandBlocks = aedsim::kAlways;
    aed.faults.onlyCommand = kSet;
    const Bytes before = DeviceRecord();
    qvtest::ModalUser noWindow({});
    int result = 0;
    EXPECT_FALSE(dialog->SetAedParameters(&result, 1));
    EXPECT_TRUE(noWindow.Titles().empty());
    EXPECT_EQ(result, 114);
    dialog->ShowSetResult(false, result);
    const auto texts = recorder.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Error Code 27\n\nCommunications could not be established with the AED.");
    EXPECT_EQ(texts[1], kNotWritten);
    EXPECT_EQ(DeviceRecord(), before);
    EXPECT_FALSE(theComm.IsCommEstablished());
    dialog->DestroyWindow();
}

// The record as written, outside the factory: model and serial stay the document's own.
TEST_F(SetTransaction, AWrittenRecordBecomesTheDocumentsOwn) {
    auto dialog = DialogAfterGet();
    dialog->SetDlgItemText(IDC_CPR_TIME, "150");
    dialog->SetDlgItemText(IDC_MAX_SHOCKS, "255");
    qvtest::ModalPress ok("&OK");
    dialog->ClickButton(IDC_SET);
    EXPECT_EQ(ok.Presses(), 1);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
    EXPECT_EQ(NewCommands(), (Bytes{kIdentify, kSet}));
    EXPECT_EQ(aed.model.parameters[32], 150);
    EXPECT_EQ(aed.model.parameters[2], 255);
    // Sent as zeros, kept by the device.
    EXPECT_EQ(std::string(aed.model.parameters.begin() + 12, aed.model.parameters.begin() + 28), "0003441012345678");
    EXPECT_EQ(std::string(theDoc.m_opParms.ModelText()), "00034410");
    EXPECT_EQ(std::string(theDoc.m_opParms.SerialText()), "12345678");
    EXPECT_EQ(theDoc.m_opParms.CprTime(), 150);
    EXPECT_EQ(theDoc.m_opParms.ManualButtonCompanion(), 0);
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
    dialog->DestroyWindow();
}

TEST_F(SetTransaction, TheMeterCannotCancelWhileTheDeviceAnswers) {
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters());
    qvtest::MeterLog meter;
    theComm.SetMeterFactory([&meter](qorvel::link::CComm&) { return std::make_unique<qvtest::FakeMeter>(meter); });
    int result = 0;
    ASSERT_TRUE(dialog->SetAedParameters(&result, 0));
    EXPECT_EQ(meter.statuses,
              (std::vector<std::string>{"Sending command...", "Receiving AED Device ID...", "Completed!",
                                        "Sending command...", "Completed!", "Receiving Verification...", "Completed!"}));
    EXPECT_FALSE(meter.cancelEnabled);
    EXPECT_EQ(meter.created, meter.destroyed);
}

// The device keeps another value than was sent: both attempts find it, the list was shown once,
// and the closing message names the parameter.
TEST_F(SetTransaction, AWrongReadBackNamesTheParameterAfterTwoAttempts) {
    auto dialog = DialogAfterGet();
    aed.model.ignoreSets = true;
    dialog->SetDlgItemText(IDC_CPR_TIME, "150");
    qvtest::ModalPress ok("&OK");
    dialog->ClickButton(IDC_SET);
    EXPECT_EQ(ok.Presses(), 1);
    EXPECT_EQ(NewCommands(), (Bytes{kIdentify, kSet, kIdentify, kSet}));
    EXPECT_EQ(recorder.Texts(),
              std::vector<std::string>{"Error Code 93\n\nWrong parameters returned from AED.\n\nCPR Time"});
    EXPECT_EQ(aed.model.parameters[32], 120);
    EXPECT_EQ(theDoc.m_opParms.CprTime(), 150);  // the document keeps what the user asked for
    EXPECT_FALSE(theComm.IsCommEstablished());
    dialog->DestroyWindow();
}

TEST_F(SetTransaction, DecliningTheListWritesNothing) {
    auto dialog = DialogAfterGet();
    qvtest::ModalPress cancel("&Cancel");
    dialog->ClickButton(IDC_SET);
    EXPECT_EQ(cancel.Presses(), 1);
    EXPECT_TRUE(recorder.Boxes().empty());
    EXPECT_TRUE(NewCommands().empty());
    EXPECT_FALSE(theComm.IsCommEstablished());
    dialog->DestroyWindow();
}

// The record was made for a device with another capability table: get first.
TEST_F(SetTransaction, AnotherTableVersionNeedsAGetFirst) {
    auto dialog = DialogAfterGet();
    aed.model.capability[0] = 5;
    qvtest::ModalPress ok("&OK");
    dialog->ClickButton(IDC_SET);
    EXPECT_EQ(recorder.Texts(),
              std::vector<std::string>{"Error Code 109. Parameter versions mismatch. \nPlease perform Get AED "
                                       "Configuration first, \nchange parameters as desired and \nthen perform Set AED "
                                       "Configuration."});
    EXPECT_EQ(NewCommands(), Bytes{kIdentify});  // no write, and no second attempt
    EXPECT_EQ(theApp.m_aedInfo.TableVersion(), 4);  // the identity of the get
    dialog->DestroyWindow();
}

// The validation finds a model that cannot be programmed: no list, nothing sent, and one closing
// message. (Both attempts stop at the validation; nothing tells them apart.)
TEST_F(SetTransaction, ANotProgrammableModelIsNotWritten) {
    std::ranges::copy(std::string_view("00034360"), aed.model.parameters.begin() + 12);
    auto dialog = DialogAfterGet();
    qvtest::ModalPress ok("&OK");
    dialog->OnSetAedConfiguration();  // the button is disabled for this device type
    EXPECT_EQ(ok.Presses(), 0);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Error Code 89\n\nNot a programmable AED."});
    EXPECT_TRUE(NewCommands().empty());
    dialog->DestroyWindow();
}

TEST_F(SetTransaction, TheAutomationRunnersSetIsNotValidated) {
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters());
    theDoc.m_opParms.SetMaxShocks(2);
    int result = 0;
    EXPECT_TRUE(dialog->SetAedParameters(&result, 0));
    EXPECT_EQ(aed.model.parameters[2], 2);
    EXPECT_EQ(Log(), "");
}

// A device that asks for a newer host refuses the set: run result 0x7F00, nothing written.
TEST_F(SetTransaction, ARefusedDeviceGivesRunResult7F00) {
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters());
    const Bytes before = Commands();
    aed.model.requiredHostVersion = std::array<std::uint16_t, 2>{11, 0};
    int result = 0;
    EXPECT_FALSE(dialog->SetAedParameters(&result, 0));
    EXPECT_EQ(result, 110);
    EXPECT_EQ(theApp.m_nResult, 0x7F00);
    dialog->ShowSetResult(false, result);  // cancelled: no message of its own
    EXPECT_EQ(theApp.m_nResult, 0x7F00);
    EXPECT_EQ(Commands().size(), before.size() + 1);  // the identification only
}

// Nothing written is no success: without a device the set fails, says so, and an automation run
// reports it in its result.
TEST_F(SetTransaction, NoDeviceAttachedIsAFailure) {
    {
        auto dialog = HiddenDialog();
        attached = false;
        int result = 0;
        EXPECT_FALSE(dialog->SetAedParameters(&result, 0));
        EXPECT_EQ(result, 112);
        dialog->ShowSetResult(false, result);
        const std::string log = Log();
        EXPECT_NE(log.find(kNoConnection), std::string::npos);
        EXPECT_TRUE(log.ends_with(std::string(kNotWritten) + "\r\n")) << log;
        EXPECT_GE(theApp.m_nResult, 3);
    }
    theApp.m_bSilent = 0;
    attached = true;
    auto dialog = DialogAfterGet();
    attached = false;
    qvtest::ModalPress ok("&OK");
    dialog->ClickButton(IDC_SET);
    const auto texts = recorder.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), kNotWritten);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kNoConnection), 2);  // two attempts
    EXPECT_TRUE(NewCommands().empty());
}

// The reply is judged only from the exchange that just ran.
TEST_F(SetTransaction, ALostReplyIsAFailureWhateverTheFileHolds) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::size_t leftInFile;  // what the failed reception left in the reply file
    };
    const std::vector<Case> cases{
        {"no reply block", [this] { aed.faults.emptyReply = true; }, 0},
        {"reply without its end", [this] { aed.faults.noEndOfReply = aedsim::kAlways; }, 128},
    };
    auto dialog = DialogAfterGet();
    qvtest::ModalUser noWindow({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier set's reply: the record the device holds, status 0.
        aed.faults = {};
        int earlier = 0;
        ASSERT_TRUE(dialog->SetAedParameters(&earlier, 1));
        ASSERT_EQ(FileBytes(theDoc.m_errorFilePath).size(), 128u);
        recorder.Clear();
        c.fault();
        aed.faults.onlyCommand = kSet;
        int result = 0;
        EXPECT_FALSE(dialog->SetAedParameters(&result, 1));
        EXPECT_EQ(result, 100);
        EXPECT_EQ(FileBytes(theDoc.m_errorFilePath).size(), c.leftInFile);
        recorder.Clear();
        dialog->ShowSetResult(false, result);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kShortReply});
        EXPECT_FALSE(theComm.IsCommEstablished());
    }
    EXPECT_TRUE(noWindow.Titles().empty());
    dialog->DestroyWindow();
}

// A temporary file that cannot be made: the module says which, and that nothing was written.
TEST_F(SetTransaction, AFileThatCannotBeMadeIsAFailure) {
    struct Case { const char* name; bool replyFile; Bytes commands; };
    for (const Case& c : {Case{"command file", false, {kIdentify}}, Case{"reply file", true, {kIdentify, kSet}}}) {
        SCOPED_TRACE(c.name);
        auto dialog = DialogAfterGet();
        const std::string& path = c.replyFile ? theDoc.m_errorFilePath : theDoc.m_paramFilePath;
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        qvtest::ModalUser noWindow({});
        int result = 0;
        const bool completed = dialog->SetAedParameters(&result, 1);
        EXPECT_TRUE(noWindow.Titles().empty());
        EXPECT_FALSE(completed);
        EXPECT_EQ(result, 105);
        dialog->ShowSetResult(completed, result);
        EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{kFileNotOpened, kNotWritten}));
        EXPECT_EQ(NewCommands(), c.commands);
        std::filesystem::remove(path);
        dialog->DestroyWindow();
    }
}

TEST_F(SetTransaction, TheFactoryWritesModelAndSerial) {
    theApp.m_bFactory = 1;
    auto dialog = DialogAfterGet();
    dialog->SetDlgItemText(IDC_SERIAL_NUMBER, "87654321");
    qvtest::ModalPress ok("&OK");
    dialog->ClickButton(IDC_SET);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
    EXPECT_EQ(NewCommands(), (Bytes{kIdentify, kSetFactory}));
    EXPECT_EQ(std::string(aed.model.parameters.begin() + 20, aed.model.parameters.begin() + 28), "87654321");
    EXPECT_EQ(std::string(aed.model.parameters.begin() + 12, aed.model.parameters.begin() + 20), "00034410");
    dialog->DestroyWindow();
}

TEST_F(SetTransaction, RestoreWritesTheDefaultsOfTheDeviceType) {
    auto dialog = DialogAfterGet();
    ASSERT_EQ(aed.model.parameters[28], 1);  // CPR prompt: not the default of its type
    qvtest::ModalPress ok("&OK");
    dialog->ClickButton(IDC_RESTORE);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
    EXPECT_EQ(NewCommands(), (Bytes{kIdentify, kSet}));
    // Type 9 with 30-second prompts: CPR prompt 0, CPR time 120, VF/VT 160, SVT "no therapy".
    EXPECT_EQ(aed.model.parameters[28], 0);
    EXPECT_EQ(aed.model.parameters[32], 120);
    EXPECT_EQ(aed.model.parameters[36], 160);
    EXPECT_EQ(aed.model.parameters[38] | aed.model.parameters[39] << 8, 330);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_CPR_TIME), "120");
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
    dialog->DestroyWindow();
}

TEST_F(SetTransaction, TheFactoryChangesTheModelNumber) {
    theApp.m_bFactory = 1;
    auto dialog = DialogAfterGet();
    aed.model.parameters[32] = 90;  // changed on the device since the get: the change keeps it
    dialog->SetDlgItemText(IDC_MODEL_NUMBER, "34420");
    dialog->ClickButton(IDC_CHANGE_MODEL);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
    EXPECT_EQ(NewCommands(), (Bytes{kIdentify, kGet, kIdentify, kIdentify, kSetFactory}));
    EXPECT_EQ(std::string(aed.model.parameters.begin() + 12, aed.model.parameters.begin() + 20), "00034420");
    EXPECT_EQ(aed.model.parameters[32], 90);
    EXPECT_EQ(dialog->m_bModelChangePending, 0);
    EXPECT_EQ(theApp.m_bSilent, 0);
    EXPECT_EQ(theApp.m_nResult, 0);
    dialog->DestroyWindow();
}

// The record a failed get left (cleared) never overwrites the device's.
TEST_F(SetTransaction, AModelChangeWhoseGetFailedWritesNothing) {
    theApp.m_bFactory = 1;
    auto dialog = DialogAfterGet();
    aed.faults.emptyReply = true;
    aed.faults.onlyCommand = kGet;
    const Bytes before = DeviceRecord();
    dialog->SetDlgItemText(IDC_MODEL_NUMBER, "34420");
    dialog->ClickButton(IDC_CHANGE_MODEL);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Error Code 56\n\nGetting parameters was\nnot successful."});
    EXPECT_EQ(NewCommands(), (Bytes{kIdentify, kGet}));
    EXPECT_EQ(DeviceRecord(), before);
    EXPECT_EQ(dialog->m_bModelChangePending, 0);
    EXPECT_EQ(theApp.m_bSilent, 0);
    dialog->DestroyWindow();
}

// What the device answers after a verified write becomes the document's record, except that
// outside the factory the record keeps its own model and serial number (the device may report
// others; they are compared only in the factory).
TEST_F(SetTransaction, AVerifiedReplyIsKeptExceptItsIdentity) {
    auto dialog = DialogAfterGet();
    aed.model.editSetReply = [](aedsim::Block& reply) {
        std::ranges::copy(std::string_view("0009999987654321"), reply.begin() + 12);
        reply[100] = 0x34;  // self-test time, which the read-back does not compare
        reply[101] = 0x12;
    };
    ASSERT_NE(theDoc.m_opParms.SelfTestTime(), 0x1234);
    qvtest::ModalPress ok("&OK");
    dialog->ClickButton(IDC_SET);
    EXPECT_EQ(ok.Presses(), 1);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
    EXPECT_EQ(theDoc.m_opParms.SelfTestTime(), 0x1234);
    EXPECT_EQ(std::string(theDoc.m_opParms.ModelText()), "00034410");
    EXPECT_EQ(std::string(theDoc.m_opParms.SerialText()), "12345678");
    dialog->DestroyWindow();
}

// A rate found before may no longer hold (another cable, another device): the set forgets it
// before it opens the link, and the opening negotiates afresh.
TEST_F(SetTransaction, TheSetForgetsAKnownRate) {
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters());
    ASSERT_EQ(theComm.m_bBaudKnown, 1);
    RateWatch watch;
    int result = 0;
    EXPECT_TRUE(dialog->SetAedParameters(&result, 0));
    EXPECT_EQ(watch.knownAtOpening, std::vector<int>{0});
}

// An automation set judges the device as its get does: one this module does not serve receives
// nothing but the identification, and the log says why.
TEST_F(SetTransaction, AnAutomationSetWritesNoDeviceThisModuleDoesNotServe) {
    {
        auto hidden = HiddenDialog();
        ASSERT_TRUE(hidden->GetAedParameters());
    }
    aed.model.capability[10] = 0;  // no 30-second CPR prompts: the earlier generation's
    const Bytes before = DeviceRecord();
    const std::size_t sentBefore = Commands().size();
    theDoc.m_opParms.SetCprTime(150);
    auto hidden = HiddenDialog();
    int result = 0;
    EXPECT_FALSE(hidden->SetAedParameters(&result, 0));
    EXPECT_EQ(result, 0);
    hidden->ShowSetResult(false, result);
    EXPECT_EQ(Log(), std::string(kNotSupported) + "\r\n");
    EXPECT_GE(theApp.m_nResult, 3);
    EXPECT_EQ(hidden->m_bIdentityRefused, 1);
    const Bytes all = Commands();
    EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(sentBefore), all.end()), Bytes{kIdentify});
    EXPECT_EQ(DeviceRecord(), before);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// The set identifies the device afresh: one this module does not serve is not written, says so
// and turns every control off; during a model change it is written all the same.
TEST_F(SetTransaction, ADeviceThisModuleDoesNotServeIsNotWritten) {
    auto dialog = DialogAfterGet();
    aed.model.capability[10] = 0;  // no 30-second CPR prompts: the earlier generation's
    const Bytes before = DeviceRecord();
    qvtest::ModalUser noWindow({});
    int result = 0;
    EXPECT_FALSE(dialog->SetAedParameters(&result, 1));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kNotSupported});
    EXPECT_EQ(dialog->m_bIdentityRefused, 1);
    for (int id : {IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS, IDC_MAX_SHOCKS, IDC_DAYLIGHT_SAVING})
        EXPECT_FALSE(dialog->IsDlgItemEnabled(id)) << id;
    EXPECT_EQ(NewCommands(), Bytes{kIdentify});
    EXPECT_EQ(DeviceRecord(), before);
    EXPECT_FALSE(theComm.IsCommEstablished());

    recorder.Clear();
    dialog->m_bModelChangePending = 1;
    theDoc.m_opParms.SetCprTime(150);
    EXPECT_TRUE(dialog->SetAedParameters(&result, 1));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(recorder.Texts().empty());
    EXPECT_EQ(dialog->m_bIdentityRefused, 0);
    EXPECT_EQ(NewCommands(), (Bytes{kIdentify, kIdentify, kSet}));
    EXPECT_EQ(aed.model.parameters[32], 150);
    EXPECT_TRUE(noWindow.Titles().empty());
    dialog->DestroyWindow();
}

// After the set button, a set that completed or was cancelled lets the capabilities decide the
// controls again; one that failed twice leaves them as they were.
TEST_F(SetTransaction, TheSetButtonEnablesTheControlsUnlessItFailed) {
    struct Case {
        const char* name;
        const char* button;  // of the confirmation list
        bool ignoreSets;
        bool enabled;
    };
    const aedsim::Block original = aed.model.parameters;
    for (const Case& c : {Case{"written", "&OK", false, true}, Case{"declined", "&Cancel", false, true},
                          Case{"read back wrong", "&OK", true, false}}) {
        SCOPED_TRACE(c.name);
        aed.model.parameters = original;  // CPR time 120, whatever the case before wrote
        auto dialog = DialogAfterGet();
        aed.model.ignoreSets = c.ignoreSets;
        dialog->SetDlgItemText(IDC_CPR_TIME, "150");
        dialog->EnableDlgItem(IDC_MAX_SHOCKS, false);
        qvtest::ModalPress press(c.button);
        dialog->ClickButton(IDC_SET);
        EXPECT_EQ(press.Presses(), 1);
        EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_MAX_SHOCKS), c.enabled);
        dialog->DestroyWindow();
        aed.model.ignoreSets = false;
    }
}

// A device that answers only the legacy name handshake takes no set: not completed, and the
// closing message says nothing was written.
TEST_F(SetTransaction, ALegacyDeviceIsNotWritten) {
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters());
    const Bytes before = Commands();
    aed.Attach(aedsim::Attachment::Legacy);
    int result = 0;
    EXPECT_FALSE(dialog->SetAedParameters(&result, 0));
    EXPECT_EQ(result, 112);
    dialog->ShowSetResult(false, result);
    const std::string log = Log();
    EXPECT_NE(log.find("Error Code 83\n\nThis AED does not support\ncode updates."), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with(std::string(kNotWritten) + "\r\n")) << log;
    EXPECT_GE(theApp.m_nResult, 3);
    EXPECT_EQ(Commands(), before);
    EXPECT_EQ(aed.legacyHandshakes, 1);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// No defaults for the record's model: restore says so and goes no further.
TEST_F(SetTransaction, RestoreWithoutDefaultsSendsNothing) {
    auto dialog = DialogAfterGet();
    theDoc.m_opParms.WriteModelText("00099999");
    qvtest::ModalPress ok("&OK");
    dialog->ClickButton(IDC_RESTORE);
    EXPECT_EQ(ok.Presses(), 0);
    EXPECT_EQ(recorder.Texts(),
              std::vector<std::string>{kNotSupported});
    EXPECT_TRUE(NewCommands().empty());
    EXPECT_EQ(aed.model.parameters[28], 1);
    dialog->DestroyWindow();
}

}  // namespace
