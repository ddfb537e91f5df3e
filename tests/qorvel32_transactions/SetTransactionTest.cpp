// This module's set against the simulated AED: one table over what the device and the link do,
// interactively and as an automation run has it; the command byte and its echo by target and
// mode; the tests before a set by device type; the closing messages.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/data/TransactionRules.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/parameters/CAedInfo.h"
#include "tests/support/ModalUser.h"
#include "tools/aedsim/Bytes.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using namespace qorvel32;
using qvtest::Qorvel32TransactionTest;
using F = OpParmsDoc;

constexpr const char* kWritten = "The setting of parameters was\nsuccessful.";
constexpr const char* kNotWritten = "Error Code 41\n\nThe setting of parameters was not successful.";
constexpr const char* kShortReply = "Error Code 42\n\nAn error has occurred while verifying data received from AED.";
constexpr const char* kFileNotOpened = "Error Code 53\n\nThe binary part of requested file\ncould not be opened!";
constexpr const char* kNoConnection = "Error Code 84\n\nConnection with the AED\nwas not established.";
constexpr const char* kNoCodeUpdates = "Error Code 83\n\nThis AED does not support\ncode updates.";
constexpr const char* kDaylightOn =
    "The setting of parameters was successful.\n\nDaylight Savings Time has been enabled;\nthe internal AED time "
    "should be verified.";
constexpr const char* kDaylightOff =
    "The setting of parameters was successful.\n\nDaylight Savings Time has been disabled;\nthe internal AED time "
    "should be verified.";
constexpr const char* kNoContinuePrompt =
    "Error Code 11\n\nA Continue CPR Voice Prompt is not available\nin the current prompt set.\n\nThe setting of "
    "parameters was not successful.";
constexpr const char* kNoAsystolePrompt =
    "Error Code 12\n\nAn Asystole Voice Prompt is not available\nin the current prompt set.\n\nThe setting of "
    "parameters was not successful.";
constexpr int kAtLeast3 = -3;

class Qorvel32Set : public Qorvel32TransactionTest {
protected:
    // The device's record in the document, as a silent get leaves it; the state the table's
    // rows start from.
    void ReadDevice() {
        auto hidden = HiddenDialog();
        ASSERT_TRUE(hidden->GetAedParameters()) << Log();
        theApp.m_bSilent = 0;
        record = theDoc.m_opParms;
    }
    qorvel::parameters::OpParms record;
};

// What the device and the link do decides the result, whether the set completed, its closing
// message and, silently, the run result. Interactively each row is one later attempt (no list,
// no location choice); silently it is the automation run's one attempt and its closing message.
TEST_F(Qorvel32Set, OneTableOverWhatTheDeviceAndTheLinkDo) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool completed;
        int result;
        // The messages interactively: the last is the closing one; where the link says why
        // first, its messages come before them.
        std::vector<std::string> messages;
        bool linkSaysFirst;
        int silentResult;     // the result an automation run's attempt leaves
        int silentRunResult;  // kAtLeast3: 3 or more
    };
    auto status = [this](std::uint32_t s) { return [this, s] { aed.model.setStatus = s; }; };
    auto daylight = [this](std::uint32_t s, std::uint16_t on) {
        return [this, s, on] {
            aed.model.setStatus = s;
            SetWord(F::kDaylightSaving, on);
        };
    };
    const std::vector<Case> cases{
        {"status 0", status(0), true, 0, {kWritten}, false, 0, 0},
        {"daylight saving changed, on", daylight(0x8000, 255), true, 1, {kDaylightOn}, false, 0, 0},
        {"daylight saving changed, off", daylight(0x8000, 0), true, 2, {kDaylightOff}, false, 0, 0},
        {"denied", status(0x10000000), false, 101,
         {"Error Code 90\n\n Request to change Brisken K7 parameters was denied."}, false, 101, kAtLeast3},
        {"denied with daylight saving", status(0x10008000), false, 102, {kNotWritten}, false, 102, kAtLeast3},
        {"a bit outside", status(0x100), false, 102, {kNotWritten}, false, 102, kAtLeast3},
        {"a bit outside before 0x40", status(0x140), false, 102, {kNotWritten}, false, 102, kAtLeast3},
        {"no continue-CPR prompt", status(0x40), false, 103, {kNoContinuePrompt}, false, 103, kAtLeast3},
        {"no asystole prompt", status(0x80), false, 104, {kNoAsystolePrompt}, false, 104, kAtLeast3},
        {"both prompts missing", status(0x80C0), false, 103, {kNoContinuePrompt}, false, 103, kAtLeast3},
        {"a changed field",
         [this] { aed.model.editSetReply = [](aedsim::Block& b) { SetDeviceWord(b, 32, 150); }; },
         false, 109, {"Error Code 93\n\nWrong parameters returned from AED.\n\nCPR Time"}, false, 109, kAtLeast3},
        {"no reply",
         [this] {
             aed.faults.emptyReply = true;
             aed.faults.onlyCommand = 0x12;
         },
         false, 100, {kShortReply}, true, 100, kAtLeast3},
        {"no device", [this] { attached = false; }, false, 112, {kNotWritten}, true, 112, kAtLeast3},
        // The device identified before is not judged in place of the one not there now.
        {"no device after a refused one",
         [this] {
             attached = false;
             theDoc.m_aedInfo.MutableBlock()[qorvel::parameters::CAedInfo::kCapabilityOffset] = 4;
             ASSERT_NE(theDoc.m_aedInfo.CheckCompatibility(), qorvel::parameters::AED_ACCEPTED_LEGACY);
         },
         false, 112, {kNotWritten}, true, 112, kAtLeast3},
        {"legacy only",
         [this] {
             aed.Attach(aedsim::Attachment::Legacy);
             aed.legacyReply = "QV100";
         },
         false, 112, {kNoCodeUpdates, kNotWritten}, true, 112, kAtLeast3},
        {"command not sent",
         [this] {
             aed.faults.nakCommandBlocks = aedsim::kAlways;
             aed.faults.onlyCommand = 0x12;
         },
         false, 114, {kNoConnection}, true, 114, kAtLeast3},
        {"command file not creatable",
         [] { theDoc.m_paramFilePath = (std::filesystem::path(theDoc.m_paramFilePath) / "x").string(); },
         false, 105, {kFileNotOpened}, false, 105, kAtLeast3},
        {"refused device", [this] { aed.model.capability[0] = 4; }, false, 0, {}, false, 0,
         qorvel::parameters::AED_REFUSED},
    };
    ReadDevice();
    const std::string paramFile = theDoc.m_paramFilePath;
    qvtest::ModalUser noWindow({});  // no list, no choice, no dialog: a window would be a fault
    for (const Case& c : cases) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (silent ? " (silent)" : ""));
            aed.model = aedsim::EarlierGenerationAed();
            aed.faults = {};
            aed.Attach(aedsim::Attachment::Cable);
            attached = true;
            theDoc.m_opParms = record;
            theDoc.m_paramFilePath = paramFile;
            theDoc.m_strCompare.clear();
            recorder.Clear();
            log.Close();
            ASSERT_TRUE(log.Open(cwd / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
            theApp.m_nResult = 0;
            theApp.m_bSilent = silent ? 1 : 0;
            CQorvel9xDlg dialog(nullptr);
            theDoc.m_opParms = record;  // the dialog starts from the defaults
            c.arrange();
            const std::size_t commandsBefore = Commands().size();
            int result = 0;
            const bool completed = dialog.SetAedParameters(&result, silent ? 0 : 1);
            EXPECT_EQ(completed, c.completed);
            EXPECT_EQ(result, silent ? c.silentResult : c.result);
            if (!silent || !completed) dialog.ShowSetResult(completed, result);
            if (silent) {
                EXPECT_TRUE(recorder.Texts().empty());
                if (c.silentRunResult == kAtLeast3) EXPECT_GE(theApp.m_nResult, 3) << Log();
                else EXPECT_EQ(theApp.m_nResult, c.silentRunResult) << Log();
                if (!c.messages.empty() && !completed) {
                    const std::string last = c.messages.back();
                    EXPECT_NE(Log().find(last.substr(0, last.find('\n'))), std::string::npos) << Log();
                }
            } else {
                const auto texts = recorder.Texts();
                if (c.linkSaysFirst) {
                    ASSERT_GT(texts.size(), c.messages.size());
                    EXPECT_TRUE(std::equal(c.messages.rbegin(), c.messages.rend(), texts.rbegin())) << texts.back();
                } else {
                    EXPECT_EQ(texts, c.messages);
                }
                if (completed) {
                    EXPECT_EQ(recorder.Boxes().back().style & platform::ui::MB_ICONMASK,
                              platform::ui::MB_ICONINFORMATION);
                }
            }
            EXPECT_FALSE(theComm.IsCommEstablished());
            // Only a device that was judged and took the command holds a set's command.
            const std::vector<std::uint8_t> commands = Commands();
            const bool sent = std::any_of(commands.begin() + static_cast<std::ptrdiff_t>(commandsBefore),
                                          commands.end(), [](std::uint8_t b) { return b == 0x12; });
            if (c.result == 112 || c.result == 105 || c.result == 114 || (c.result == 0 && !c.completed)) {
                EXPECT_FALSE(sent);
            } else {
                EXPECT_TRUE(sent);
            }
        }
    }
    EXPECT_TRUE(noWindow.Titles().empty());
}

// The Set button on what the device refuses to take: the set is tried a second time without the
// list and the choice, and one closing message tells how the second attempt ended.
TEST_F(Qorvel32Set, TheSetButtonTriesTwiceAndClosesOnce) {
    struct Case {
        const char* what;
        std::uint32_t status;  // the reply's status word, both times
        std::string message;
    };
    const Case cases[] = {
        {"denied", 0x10000000, "Error Code 90\n\n Request to change Brisken K7 parameters was denied."},
        {"a bit outside", 0x100, kNotWritten},
        {"no continue-CPR prompt", 0x40, kNoContinuePrompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aed.model = aedsim::EarlierGenerationAed();
        auto dialog = OpenDialog();
        {
            qvtest::ModalUser user({[](QWidget& w) { qvtest::ModalUser::Click(w, "&OK"); }});
            dialog->ClickButton(qorvel::maindialog::IDC_GET);
        }
        ASSERT_TRUE(dialog->IsDlgItemEnabled(qorvel::maindialog::IDC_SET));
        aed.model.setStatus = c.status;
        recorder.Clear();
        const std::size_t before = Commands().size();
        qvtest::ModalUser user({[](QWidget& w) { qvtest::ModalUser::Click(w, "&OK"); },
                                [](QWidget& w) { qvtest::ModalUser::Click(w, "&OK"); }});
        dialog->ClickButton(qorvel::maindialog::IDC_SET);
        EXPECT_EQ(user.Titles(), (std::vector<std::string>{"Selectable Options", "Set Option Parameters"}));
        const std::vector<std::uint8_t> commands = Commands();
        EXPECT_EQ(std::count(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end(), 0x12), 2);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(theComm.IsCommEstablished());
        dialog->DestroyWindow();
    }
}

// A device this module does not serve, at the Set button: no message, the run result tells, both
// attempts are refused before anything is written, and the dialog closes as with Exit.
TEST_F(Qorvel32Set, TheSetButtonOnARefusedDeviceClosesTheDialog) {
    aed.model.capability[0] = 4;  // a capability table this module does not read
    auto act = [](QWidget& w) {
        if (w.windowTitle() != "Qorvel") qvtest::ModalUser::Click(w, "&OK");
    };
    qvtest::ModalUser user({act, act, act, act});
    CQorvel9xDlg dialog(nullptr);
    QTimer::singleShot(0, [&dialog] {
        // The defaults of type 10 in the controls, Set on, as after a get.
        theDoc.m_opParms.WriteModelText("34400");
        theDoc.SetDefaultParameters(0);
        dialog.ParametersToControls();
        dialog.EnableDlgItem(qorvel::maindialog::IDC_SET, true);
        dialog.ClickButton(qorvel::maindialog::IDC_SET);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    std::vector<std::string> titles = user.Titles();
    std::erase(titles, "Qorvel");
    EXPECT_EQ(titles, (std::vector<std::string>{"Selectable Options", "Set Option Parameters"}));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{});
    EXPECT_EQ(theApp.m_nResult, qorvel::parameters::AED_REFUSED);
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x0C, 0x0C}));  // identified twice, nothing set
    EXPECT_FALSE(theComm.IsCommEstablished());
}

// The command byte by target and mode, the reply that must echo it, and which of the device's
// stores takes the record.
TEST_F(Qorvel32Set, TheCommandByteByTargetAndMode) {
    struct Case {
        bool factory;
        std::uint8_t location;
        std::uint8_t command;
        bool cardSlot;          // the card slot takes the record, not the memory
        bool identitySent;      // the block carries the document's model and serial number
    };
    const Case cases[] = {
        {false, kLocationInternalMemory, 0x12, false, false},
        {true, kLocationInternalMemory, 0x13, false, true},
        {false, kLocationAedCardSlot, 22, true, false},
        {true, kLocationAedCardSlot, 23, true, false},
    };
    ReadDevice();
    qvtest::ModalUser noWindow({});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command));
        aed.model = aedsim::EarlierGenerationAed();
        theApp.m_bFactory = c.factory ? 1 : 0;
        theDoc.m_dataLocation = c.location;
        theDoc.m_opParms = record;
        SetWord(F::kCprTime, 150);
        int result = 0;
        CQorvel9xDlg dialog(nullptr);
        theDoc.m_opParms = record;
        SetWord(F::kCprTime, 150);
        EXPECT_TRUE(dialog.SetAedParameters(&result, 1)) << result;
        EXPECT_EQ(result, 0);
        const auto& sent = aed.Device().LastCommand();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0][0], c.command);
        EXPECT_TRUE(std::all_of(sent[0].begin() + 1, sent[0].end(), [](auto b) { return b == 0; }));
        EXPECT_EQ(std::string(sent[1].begin() + 12, sent[1].begin() + 20), c.identitySent ? "00034400" : std::string(8, '\0'));
        const aedsim::Block untouched = aedsim::EarlierGenerationAed().parameters;
        EXPECT_EQ(DeviceWord(c.cardSlot ? aed.model.cardSlot : aed.model.parameters, 32), 150);
        EXPECT_EQ(c.cardSlot ? aed.model.parameters : aed.model.cardSlot,
                  c.cardSlot ? untouched : aedsim::Block{});
        // Only the device's memory takes an identity: in the factory the document gives up its
        // own for any other target; outside it the document keeps it.
        EXPECT_EQ(theDoc.m_opParms.ModelNumberValue(), c.factory && c.cardSlot ? 0 : 34400);
    }
    // A reply that echoes another command is no reply.
    theApp.m_bFactory = 0;
    theDoc.m_dataLocation = kLocationAedCardSlot;
    aed.faults.wrongEcho = true;
    aed.faults.onlyCommand = 22;
    CQorvel9xDlg dialog(nullptr);
    theDoc.m_opParms = record;
    int result = 0;
    EXPECT_FALSE(dialog.SetAedParameters(&result, 1));
    EXPECT_EQ(result, 100);
    EXPECT_EQ(aed.Device().LastCommand()[0][0], 22);
    EXPECT_TRUE(noWindow.Titles().empty());
}

// The AED's card slot: the factory's packing empties the record's model (the slot takes none),
// yet the verification takes the type the set began with, and asks the device nothing in the
// middle of the set. A reply that differs fails the set; one that does not is written, and the
// model and serial number, which the slot was not given, are not compared.
TEST_F(Qorvel32Set, TheCardSlotIsVerifiedWithTheTypeTheSetBeganWith) {
    struct Case {
        const char* what;
        bool factory;
        bool changed;  // the reply's LCD contrast differs from what was sent
        int result;
    };
    const Case cases[] = {
        {"factory, as sent", true, false, 0},
        {"factory, changed", true, true, 109},
        {"normal mode, changed", false, true, 109},
    };
    ReadDevice();
    qvtest::ModalUser noWindow({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aed.model = aedsim::EarlierGenerationAed();
        if (c.changed) aed.model.editSetReply = [](aedsim::Block& b) { aedsim::PutLe32(b, 48, 41); };
        theApp.m_bFactory = c.factory ? 1 : 0;
        theDoc.m_dataLocation = kLocationAedCardSlot;
        CQorvel9xDlg dialog(nullptr);
        theDoc.m_opParms = record;
        theDoc.m_strCompare.clear();
        recorder.Clear();
        const std::size_t before = Commands().size();
        int result = 0;
        EXPECT_EQ(dialog.SetAedParameters(&result, 1), !c.changed);
        EXPECT_EQ(result, c.result);
        const std::vector<std::uint8_t> commands = Commands();
        EXPECT_EQ(std::vector<std::uint8_t>(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end()),
                  (std::vector<std::uint8_t>{0x0C, static_cast<std::uint8_t>(c.factory ? 23 : 22)}));
        dialog.ShowSetResult(!c.changed, result);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.changed ? "Error Code 93\n\nWrong parameters returned from "
                                                                         "AED.\n\nLCD Contrast"
                                                                       : kWritten});
        EXPECT_EQ(theDoc.GetAedType(-1), 10);
    }
    EXPECT_TRUE(noWindow.Titles().empty());
}

// The model number's tests in every mode, and the limits of each device type interactively.
TEST(Qorvel32SetRules, TheTestsBeforeASetByTypeAndMode) {
    struct Case {
        int type;
        bool factory;
        bool silent;
        const char* model;
        std::uint16_t shocks, cprTime, vfvt, svt;
        int expected;
    };
    const Case cases[] = {
        {10, false, false, "34400", 99, 120, 160, 330, 0},
        {10, true, false, "88500", 99, 120, 160, 330, 0},
        {10, true, false, "88501", 99, 120, 160, 330, kModelOutOfRange},
        {10, true, false, "999", 99, 120, 160, 330, kModelOutOfRange},
        {10, true, true, "88501", 99, 120, 160, 330, kModelOutOfRange},   // silently too
        {9, false, false, "34350", 99, 120, 160, 330, kNotProgrammable},
        {9, false, true, "34399", 99, 120, 160, 330, kNotProgrammable},   // silently too
        {9, true, false, "34350", 99, 120, 160, 330, 0},                   // the factory programs it
        {6, false, false, "34200", 100, 120, 160, 330, kShocksOutside3To99},
        {6, false, false, "34200", 2, 120, 160, 330, kShocksOutside3To99},
        {6, false, false, "34200", 255, 120, 160, 330, kShocksOutside3To99},
        {3, false, false, "34100", 255, 120, 180, 0, 0},
        {3, false, false, "34100", 100, 120, 180, 0, kShocksOutside3To99Or255},
        {5, false, false, "88200", 2, 120, 180, 0, kShocksOutside3To99Or255},
        {4, false, false, "6400", 5, 120, 180, 0, kShocksOutside6To255},
        {4, false, false, "6400", 255, 120, 180, 0, 0},
        {1, false, false, "6200", 6, 120, 180, 0, 0},
        {10, false, false, "34400", 99, 59, 160, 330, kCprTimeOutOfRange},
        {10, false, false, "34400", 99, 181, 160, 330, kCprTimeOutOfRange},
        {4, false, false, "6400", 6, 60, 180, 0, 0},
        {8, false, false, "34300", 99, 180, 200, 200, kSvtNotAboveVfVt},
        {8, false, false, "34300", 99, 180, 200, 330, 0},
        {4, false, false, "6400", 99, 180, 200, 200, 0},                   // no rates on type 4
        {5, false, false, "88200", 99, 180, 200, 200, 0},
        {10, false, false, "34400", 99, 180, 0, 0, 0},                     // no VF/VT rate to be above
        {6, false, true, "34200", 100, 500, 200, 200, 0},                  // an automation run writes as it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.model + " " + std::to_string(c.shocks));
        qorvel::parameters::OpParms r;
        r.WriteModelText(c.model);
        r.SetU16(F::kMaxShocks, c.shocks);
        r.SetU16(F::kCprTime, c.cprTime);
        r.SetU16(F::kVfVtRate, c.vfvt);
        r.SetU16(F::kSvtRate, c.svt);
        const qorvel::transactions::ValidationInput input{r, c.silent, c.factory, false, [&c] { return c.type; }};
        int found = ValidateBeforeSet(input);
        if (found == 0) found = CheckLimitsBeforeSet(input);
        EXPECT_EQ(found, c.expected);
    }
}

// The model-number tests judge the record's model field as it stands, never a model fetched from
// the device: against an AED that identifies as a programmable 34400, a record of another model
// is refused before the link opens. A field the factory emptied (a set into the AED's card slot
// or onto a PC card gives the record no identity) still stands for its model's type, yet holds no
// model a set into the device's memory could give it, so the factory's test refuses it too.
TEST_F(Qorvel32Set, TheModelTestsJudgeTheRecordsFieldWithoutTheLink) {
    struct Case {
        const char* what;
        bool factory;
        std::function<void()> arrange;
        int result;
    };
    const Case cases[] = {
        {"normal mode, a model not programmable", false, [] { theDoc.m_opParms.WriteModelText("00034350"); },
         kNotProgrammable},
        {"factory, a model out of range", true, [] { theDoc.m_opParms.WriteModelText("00088501"); }, kModelOutOfRange},
        {"factory, the field emptied", true, [] { theDoc.EmptyModelField(); }, kModelOutOfRange},
    };
    ReadDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.m_bFactory = c.factory ? 1 : 0;
        CQorvel9xDlg dialog(nullptr);  // it loads its start values into the document
        theDoc.m_opParms = record;
        theDoc.ForgetEmptiedModel();
        c.arrange();
        const aedsim::Block stored = aed.model.parameters;
        const std::size_t before = Commands().size();
        int result = 0;
        EXPECT_FALSE(dialog.SetAedParameters(&result, 1));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Commands().size(), before) << "the device was asked";
        EXPECT_EQ(aed.model.parameters, stored);
    }
    // The emptied field still names its type, also without the link.
    const std::size_t before = Commands().size();
    EXPECT_EQ(theDoc.GetAedType(-1), 10);
    EXPECT_EQ(Commands().size(), before);
}

// Each result closes with this module's message; a completed set only with its success texts.
TEST_F(Qorvel32Set, EachResultClosesWithItsMessage) {
    struct Case { bool completed; int result; std::string message; };
    const std::vector<Case> cases{
        {true, 0, kWritten},
        {true, 1, kDaylightOn},
        {true, 2, kDaylightOff},
        {false, 100, kShortReply},
        {false, 101, "Error Code 90\n\n Request to change Brisken K7 parameters was denied."},
        {false, 102, kNotWritten},
        {false, 103, kNoContinuePrompt},
        {false, 104, kNoAsystolePrompt},
        {false, 105, kFileNotOpened},
        {false, 106, "Error Code 88\n\nThis model of AED is not supported \n\nor invalid model number."},
        {false, 107, "Error Code 89\n\nNot a programmable AED."},
        {false, 108, "SVT rate should be larger than VF/VT rate. \nPlease reset SVT or VF/VT rate and try again."},
        {false, 109, "Error Code 93\n\nWrong parameters returned from AED.\n\nCPR Time"},
        {false, 110, ""},
        {false, 111, ""},
        {false, 112, kNotWritten},
        {false, 113, "Error Code 105. \n\nUnable to allocate memory."},
        {false, 114, kNoConnection},
        {false, 115, ""},
        {false, 116, "Error Code 110 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 6 - 255."},
        {false, 117, "Error Code 109 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 3-99 ."},
        {false, 118, "Error Code 108 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 3-99 or 255."},
        {false, 119, "Error Code 113. \n\nCPR Time is out of range. \nPlease enter a value between 60 to 180."},
        {true, 105, ""},
        {false, 0, ""},  // a refused device: the run result tells
    };
    CQorvel9xDlg dialog(nullptr);
    theDoc.m_strCompare = "CPR Time";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.completed) + "/" + std::to_string(c.result));
        recorder.Clear();
        dialog.ShowSetResult(c.completed, c.result);
        EXPECT_EQ(recorder.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// A limit the record breaks stops both attempts before the link opens, and is told once.
TEST_F(Qorvel32Set, TheSetButtonTellsABrokenLimitOnceAfterBothAttempts) {
    auto dialog = OpenDialog();
    theDoc.SetDefaultParameters(6);
    theDoc.m_opParms.WriteModelText("34200");
    ASSERT_EQ(theDoc.GetAedType(-1), 6);
    theDoc.m_deviceIdentity = qorvel::parameters::identity_record::Make(9, 10);  // nothing is corrected
    SetWord(F::kMaxShocks, 100);
    dialog->ParametersToControls();
    dialog->EnableDlgItem(qorvel::maindialog::IDC_SET, true);  // as after a get
    recorder.Clear();
    qvtest::ModalUser noWindow({});
    dialog->ClickButton(qorvel::maindialog::IDC_SET);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                    "Error Code 109 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 3-99 ."});
    EXPECT_TRUE(noWindow.Titles().empty());
    EXPECT_TRUE(Commands().empty());
    dialog->DestroyWindow();
}

// Restore writes the defaults of the record's type after the confirmation list and the location
// choice; the controls show it. A type without defaults (a model no AED of this module has) is
// set as the record stands, and refused by the AED's own type: nothing of it is sent.
TEST_F(Qorvel32Set, RestoreWritesTheTypesDefaults) {
    struct Case {
        const char* model;
        bool typeHasDefaults;
    };
    for (const Case& c : {Case{"34400", true}, Case{"50000", false}}) {
        SCOPED_TRACE(c.model);
        aed.model = aedsim::EarlierGenerationAed();
        auto dialog = OpenDialog();
        theDoc.m_opParms.WriteModelText(c.model);
        SetWord(F::kCprTime, 170);  // not the defaults'
        // As the get before it left it: the device's own, which no set changes.
        SetWord(F::kParameterVersion, 3);
        dialog->EnableDlgItem(qorvel::maindialog::IDC_RESTORE, true);
        recorder.Clear();
        const std::size_t commandsBefore = Commands().size();
        {
            qvtest::ModalUser user({[](QWidget& w) { qvtest::ModalUser::Click(w, "&OK"); },
                                    [](QWidget& w) { qvtest::ModalUser::Click(w, "&OK"); }});
            dialog->ClickButton(qorvel::maindialog::IDC_RESTORE);
            EXPECT_EQ(user.Titles(), (std::vector<std::string>{"Selectable Options", "Set Option Parameters"}));
        }
        const std::vector<std::uint8_t> commands = Commands();
        const bool sent = std::find(commands.begin() + static_cast<std::ptrdiff_t>(commandsBefore), commands.end(),
                                    0x12) != commands.end();
        if (c.typeHasDefaults) {
            EXPECT_NE(Word(F::kCprTime), 170);
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
            EXPECT_TRUE(sent);
            EXPECT_EQ(dialog->GetDlgItemText(qorvel::maindialog::IDC_CPR_TIME), std::to_string(Word(F::kCprTime)));
        } else {
            EXPECT_EQ(Word(F::kCprTime), 170);
            EXPECT_EQ(recorder.Texts(),
                      (std::vector<std::string>{"Error Code 98\n\nAED Model not supported.",
                                                "The parameters are for AED model 50000 (device type 0),\nbut the AED "
                                                "connected is model 34400 (device type 10).\nNothing was sent.\n\n"
                                                "Please perform Get AED Configuration first."}));
            EXPECT_FALSE(sent);
        }
        dialog->DestroyWindow();
    }
}

// Without an identity record the dialog's own check corrects the record before the limits are
// tested, and the corrected record is written; silently nothing is corrected.
TEST_F(Qorvel32Set, TheDialogsCheckCorrectsBeforeTheLimits) {
    ReadDevice();
    ASSERT_TRUE(theDoc.HasNoIdentity());
    CQorvel9xDlg dialog(nullptr);
    theDoc.m_opParms = record;
    SetWord(F::kMaxShocks, 100);
    recorder.Clear();
    int result = 0;
    EXPECT_TRUE(dialog.SetAedParameters(&result, 1)) << result;
    const auto texts = recorder.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Maximum Shocks"), std::string::npos) << texts[0];
    EXPECT_EQ(Word(F::kMaxShocks), 99);
    EXPECT_EQ(DeviceWord(aed.model.parameters, 2), 99);
    // An automation run writes the record as it stands.
    theApp.m_bSilent = 1;
    SetWord(F::kMaxShocks, 100);
    result = 0;
    dialog.SetAedParameters(&result, 0);
    EXPECT_EQ(DeviceWord(aed.model.parameters, 2), 100);
}

}  // namespace
