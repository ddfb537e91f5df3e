// This module's set against the simulated AED: one table over what the device and the link do,
// interactively and as an automation run has it; the command byte and its echo by target and
// mode; the tests before a set by device type; the closing messages.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/data/TransactionRules.h"
#include "common/parameters/CAedInfo.h"
#include "tests/support/ModalUser.h"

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

}  // namespace
