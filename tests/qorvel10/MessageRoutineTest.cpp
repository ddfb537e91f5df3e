/*
 * Tests the shared application object's message routines, its factory-mode switch and its
 * device-link opening. In interactive mode a message goes to a box, which the recorder captures
 * and answers, and the routine returns the button. In silent mode the text is appended to the
 * error log and the run's result is raised instead. OpenDeviceLink is driven through a FakeLink
 * installed with SetDeviceLink. Because theApp outlives each test, the fixture's TearDown puts
 * back every field these tests change, except factory mode, which its own test restores.
 */
#include "Qorvel10/CQorvel10App.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {
using qorvel10::theApp;
using namespace platform::ui;

// Leaves the shared application object as a fresh call would find it.
class MessageRoutine : public ::testing::Test {
protected:
    // The log File and the FakeLink are locals of their tests, so leaving their pointers set would
    // leave later tests pointing at destroyed objects.
    void TearDown() override {
        theApp.SetSilentMode(0);
        theApp.m_pErrLog = nullptr;
        theApp.m_nResult = 0;
        theApp.SetDeviceLink(nullptr);
    }
    // Answer queues the buttons that boxes return; Boxes() and Texts() list what the routines
    // raised during the test.
    qvtest::MessageRecorder recorder;
};

TEST_F(MessageRoutine, InteractiveModeShowsTheBoxAndReturnsTheButton) {
    recorder.Answer({IDYES});
    EXPECT_EQ(theApp.ShowMessageText("Write anyway?", MB_YESNO, 0), IDYES);
    // With no answer queued the box returns IDOK; id 8084 shows the text headed "Error Code 84".
    EXPECT_EQ(theApp.ShowMessage(8084, MB_ICONSTOP, 0), IDOK);
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[1].text, "Error Code 84\n\nConnection with the AED\nwas not established.");
    EXPECT_EQ(recorder.Boxes()[1].style, static_cast<unsigned>(MB_ICONSTOP));
    // Showing a box leaves the result untouched.
    EXPECT_EQ(theApp.m_nResult, 0);
}

TEST_F(MessageRoutine, SilentModeAppendsTheExactBytesToTheLogAndRaisesTheResult) {
    qvtest::TempDir dir;
    platform::File log;
    ASSERT_TRUE(log.Open(dir / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
    theApp.m_pErrLog = &log;
    theApp.SetSilentMode(1);

    // One silent message raises the result from 0 to 3.
    EXPECT_EQ(theApp.ShowMessage(8084, 0, 0), IDOK);
    EXPECT_EQ(theApp.m_nResult, 3);
    // A question is answered as by an OK button: never confirmed.
    EXPECT_EQ(theApp.ShowMessageText("Proceed?", MB_YESNO, 0), IDOK);
    log.Close();
    // Each message is written as its text unchanged, inner line feeds kept, followed by CR LF.
    EXPECT_EQ(dir.Read("CmdErrLog.txt"),
              "Error Code 84\n\nConnection with the AED\nwas not established.\r\nProceed?\r\n");
    EXPECT_TRUE(recorder.Boxes().empty());
}

// No log is set here, yet each message still raises the result.
TEST_F(MessageRoutine, SilentModeKeepsAHigherResultAndCountsMessagesWithoutALog) {
    struct Case { int before; int after; };
    // Results below 3, including negatives such as -5, become 3; 3 stays; 0x7F00 is higher, so it
    // is kept.
    for (Case c : {Case{0, 3}, Case{1, 3}, Case{2, 3}, Case{3, 3}, Case{0x7F00, 0x7F00}, Case{-5, 3}}) {
        theApp.SetSilentMode(1);
        theApp.m_nResult = c.before;
        theApp.ShowMessage(8083, 0, 0);
        EXPECT_EQ(theApp.m_nResult, c.after) << c.before;
    }
}

TEST_F(MessageRoutine, FormatErrorWithCodeJoinsTheTwoTexts) {
    // The code is set between two fixed texts, with its sign kept: -2 gives "Error Code is -2".
    EXPECT_EQ(theApp.FormatErrorWithCode(5), "\nError Code is 5\n\nClick OK to continue...");
    EXPECT_EQ(theApp.FormatErrorWithCode(-2), "\nError Code is -2\n\nClick OK to continue...");
}

TEST_F(MessageRoutine, FactoryModeOnlyForOne) {
    // Only flag 1 turns factory mode on; 2, 0 and -1 all leave it at 0.
    for (auto [flag, mode] : {std::pair{1, 1}, {2, 0}, {0, 0}, {-1, 0}}) {
        theApp.SetFactoryMode(flag);
        EXPECT_EQ(theApp.m_bFactory, mode) << flag;
    }
    // TearDown does not reset factory mode, so it is turned off here.
    theApp.SetFactoryMode(0);
}

class FakeLink : public qorvel10::DeviceLinkOpener {
public:
    FakeLink(int result, int protocol) : result_(result), protocol_(protocol) {}
    int EstablishComm(int renegotiate) override { lastArgument = renegotiate; return result_; }
    int LinkProtocol() const override { return protocol_; }
    // It starts at -1, so a 1 here proves EstablishComm was called with the argument given.
    int lastArgument = -1;
private:
    int result_, protocol_;
};

TEST_F(MessageRoutine, OpenDeviceLinkReportsByProtocol) {
    struct Case { int established; int protocol; int expected; const char* message; };
    // Protocol 2 succeeds silently. Protocol 1 still returns 1 but reports code 83. Protocol 0, or
    // a link that was not established, returns 0 with code 84.
    const Case cases[] = {
        {1, 2, 1, nullptr},
        {1, 1, 1, "Error Code 83\n\nThis AED does not support\ncode updates."},
        {1, 0, 0, "Error Code 84\n\nConnection with the AED\nwas not established."},
        {0, 2, 0, "Error Code 84\n\nConnection with the AED\nwas not established."},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a case's message count is its own.
        recorder.Clear();
        FakeLink link(c.established, c.protocol);
        theApp.SetDeviceLink(&link);
        EXPECT_EQ(theApp.OpenDeviceLink(1), c.expected);
        EXPECT_EQ(link.lastArgument, 1);
        if (c.message) {
            ASSERT_EQ(recorder.Texts().size(), 1u);
            EXPECT_EQ(recorder.Texts()[0], c.message);
        } else {
            EXPECT_TRUE(recorder.Texts().empty());
        }
    }
}

}  // namespace
