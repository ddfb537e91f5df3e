// Get and set over a pseudo-terminal against the aedsim program, as scripts/run.sh joins them:
// the program's stored record and status word come from its options.
#include "tests/transactions/ModuleTransactionFixture.h"

#include "tests/support/AedsimProcess.h"
#include "tests/support/MeterWatch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using qorvel10::theApp;
using qorvel10::theComm;
using qorvel10::theDoc;
using Bytes = std::vector<std::uint8_t>;

class PtyTransaction : public qvtest::ModuleTransactionTest {
protected:
    void SetUp() override {
        ModuleTransactionTest::SetUp();
        theComm.SetPortOpener(SystemPort);
    }
    void TearDown() override {
        ModuleTransactionTest::TearDown();
        theApp.m_bIrMode = 0;
    }
    // The program on a link that COM1 names, with these options.
    std::unique_ptr<qvtest::AedsimProcess> Start(std::vector<std::string> options) {
        auto aed = std::make_unique<qvtest::AedsimProcess>(AEDSIM_PATH, link, std::move(options));
        EXPECT_TRUE(aed->Ready());
        return aed;
    }
    const std::string link = (cwd / "com1").string();
    qvtest::ScopedEnv com1{"QORVEL_COM1", link};
};

TEST_F(PtyTransaction, GetAndSetTheProgramsRecord) {
    // A record file as a get leaves one, with daylight saving off and CPR time 90.
    Bytes record(aed.model.parameters.begin(), aed.model.parameters.end());
    record[6] = 0;
    record[32] = 90;
    {
        std::ofstream out(cwd / "record.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
    auto program = Start({"--current-generation", "--record", (cwd / "record.bin").string(), "--status", "0x8000"});
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters()) << Log();
    EXPECT_EQ(theDoc.m_opParms.CprTime(), 90);
    EXPECT_EQ(theDoc.m_opParms.DaylightSaving(), 0);
    EXPECT_EQ(theDoc.m_opParms.ModelNumberValue(), 34410);

    // Interactively the status word's daylight saving bit tells the user.
    theApp.m_bSilent = 0;
    theDoc.m_opParms.SetCprTime(150);
    int result = 0;
    EXPECT_TRUE(dialog->SetAedParameters(&result, 1)) << result;
    EXPECT_EQ(result, 2);
    dialog->ShowSetResult(true, result);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                    "The setting of parameters was successful.\n\nDaylight Saving Time has been "
                                    "disabled;\nthe internal AED time should be verified."});
    // The device holds what was written.
    ASSERT_TRUE(dialog->GetAedParameters());
    EXPECT_EQ(theDoc.m_opParms.CprTime(), 150);
    EXPECT_EQ(program->Terminate(), 0);
}

// The program writes what a set stored back to its record file, which a later run starts from
// (as scripts/run.sh keeps its simulated AED); a file that is not there yet leaves the device its
// own record until a set stores one, and a set that the device does not take leaves the file.
TEST_F(PtyTransaction, TheProgramKeepsWhatASetStoredInItsRecordFile) {
    const std::string file = (cwd / "kept.bin").string();
    {
        auto program = Start({"--current-generation", "--record", file});
        auto dialog = HiddenDialog();
        ASSERT_TRUE(dialog->GetAedParameters()) << Log();
        EXPECT_EQ(theDoc.m_opParms.CprTime(), 120);  // the device's own
        EXPECT_FALSE(std::filesystem::exists(file));
        theDoc.m_opParms.SetCprTime(150);
        int result = 0;
        ASSERT_TRUE(dialog->SetAedParameters(&result, 1)) << Log();
        EXPECT_EQ(program->Terminate(), 0);
    }
    const std::string stored = cwd.Read("kept.bin");
    ASSERT_EQ(stored.size(), 128u);
    EXPECT_EQ(static_cast<std::uint8_t>(stored[32]), 150);  // the CPR time, little-endian
    EXPECT_EQ(stored[33], 0);

    auto program = Start({"--current-generation", "--record", file, "--ignore-sets"});
    auto dialog = HiddenDialog();
    ASSERT_TRUE(dialog->GetAedParameters()) << Log();
    EXPECT_EQ(theDoc.m_opParms.CprTime(), 150);
    theDoc.m_opParms.SetCprTime(90);
    int result = 0;
    EXPECT_FALSE(dialog->SetAedParameters(&result, 1));
    EXPECT_EQ(program->Terminate(), 0);
    EXPECT_EQ(cwd.Read("kept.bin"), stored);
}

// The program's options that make a set fail as a person would try them by hand.
TEST_F(PtyTransaction, TheProgramsFaultsReachTheClosingMessage) {
    struct Case { const char* option; int result; std::string message; };
    const Case cases[] = {
        {"--ignore-sets", 109, "Error Code 93\n\nWrong parameters returned from AED.\n\nMaximum Shocks per Rescue"},
        {"--lose-set-reply", 100, "Error Code 42\n\nAn error has occurred while verifying data received from AED."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        auto program = Start({"--current-generation", c.option});
        auto dialog = HiddenDialog();
        ASSERT_TRUE(dialog->GetAedParameters()) << Log();
        theApp.m_bSilent = 0;
        theDoc.m_opParms.SetMaxShocks(255);
        int result = 0;
        EXPECT_FALSE(dialog->SetAedParameters(&result, 1));
        EXPECT_EQ(result, c.result);
        recorder.Clear();
        dialog->ShowSetResult(false, result);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(PtyTransaction, TheProgramRefusesABadRecordFile) {
    cwd.Write("short.bin", std::string(100, 'x'));
    qvtest::AedsimProcess program(AEDSIM_PATH, link, {"--record", (cwd / "short.bin").string()});
    EXPECT_EQ(program.WaitForExit(std::chrono::seconds(5)), 2);
    qvtest::AedsimProcess status(AEDSIM_PATH, link, {"--status", "0x1G"});
    EXPECT_EQ(status.WaitForExit(std::chrono::seconds(5)), 2);
}

// A device that takes 9 s to answer: while its reply is awaited the meter is looked after
// every few tens of milliseconds, and a Cancel clicked 1 s into the wait ends the exchange at
// once. Nothing more reaches the device and nothing is said.
TEST_F(PtyTransaction, ACancelInALongReplyWaitEndsTheExchangeAtOnce) {
    using Clock = std::chrono::steady_clock;
    auto program = Start({"--current-generation", "--reply-delay", "9000", "--command-log", (cwd / "commands.log").string()});
    qvtest::MeterWatch meters{theComm};
    meters.Install();
    Clock::time_point waitFrom{}, lastLook{}, clicked{};
    std::vector<Clock::duration> gaps;
    meters.AtEachPump([&](qorvel::link::CMeterDlg& meter) {
        if (clicked != Clock::time_point{} ||
            meter.GetDlgItemText(qorvel::link::CMeterDlg::IDC_STATUS) != "Receiving AED Device ID...")
            return;
        const auto now = Clock::now();
        if (waitFrom == Clock::time_point{}) waitFrom = now;
        else gaps.push_back(now - lastLook);
        lastLook = now;
        if (now - waitFrom >= std::chrono::seconds(1)) {
            clicked = now;
            qvtest::ClickNow(*meter.GetDlgItem(qorvel::link::CMeterDlg::IDC_CANCEL));
        }
    });
    theComm.m_bBaudKnown = 0;
    EXPECT_EQ(theApp.OpenDeviceLink(1), 0);
    const auto ended = Clock::now();
    theComm.SetEventPump(nullptr);

    ASSERT_NE(clicked, Clock::time_point{}) << "no wait for the identification's reply";
    EXPECT_LT(ended - clicked, std::chrono::milliseconds(500)) << "the exchange went on after the cancel";
    ASSERT_FALSE(gaps.empty());
    // The link looks after the meter every few tens of milliseconds; a loaded machine may hold
    // one look back now and then, but not the usual one.
    EXPECT_LT(*std::ranges::max_element(gaps), std::chrono::milliseconds(250)) << "the meter went unattended";
    std::ranges::nth_element(gaps, gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2));
    EXPECT_LT(gaps[gaps.size() / 2], std::chrono::milliseconds(120)) << "the meter was looked after too seldom";
    EXPECT_EQ(program->Terminate(), 0);
    EXPECT_EQ(cwd.Read("commands.log"), "0c\n") << "the identification alone";
    EXPECT_TRUE(recorder.Texts().empty());
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_FALSE(theComm.IsCommEstablished());
}

}  // namespace
