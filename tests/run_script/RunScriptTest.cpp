// scripts/run.sh as a user runs it without a display, on the programs of this build: it ends with
// qorvel's own status, and the simulated AED it starts keeps what a set stored for the next run.
#include "tests/support/AedsimProcess.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitMessagesLogged = 3;

class RunScript : public ::testing::Test {
protected:
    // The script with the command line, in the work folder; com1 is QORVEL_COM1 (empty: the
    // script starts its simulated AED).
    qvtest::ProcessResult Run(const std::string& line, const std::string& com1) {
        return qvtest::RunProcess({RUN_SCRIPT_PATH, line},
                                  {{"QORVEL_BUILD_DIR", QORVEL_BUILD_DIR},
                                   {"QORVEL_REGISTRY_DIR", registry_.Path().string()},
                                   {"QORVEL_CONFIG_DIR", config_.Path().string()},
                                   {"XDG_STATE_HOME", state_.Path().string()},
                                   {"QORVEL_COM1", com1},
                                   // Unpaced: the runs need not take the line's time.
                                   {"QORVEL_AEDSIM_OPTIONS", "--baud 0"},
                                   {"DISPLAY", ""},
                                   {"WAYLAND_DISPLAY", ""},
                                   {"QT_QPA_PLATFORM", ""}},
                                  work_.Path().string());
    }
    // The parameter file with the value of its maximum shocks set to value.
    void WriteWithMaxShocks(const std::string& from, const std::string& to, const std::string& value) const {
        std::string text = work_.Read(from);
        const std::string key = "\t#max shocks\r\n";
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t start = text.rfind('\n', at) + 1;  // npos + 1: the first line
        text.replace(start, at - start, value);
        work_.Write(to, text);
    }
    // The simulator's terminal is nothing the user needs to see.
    static void ExpectNoTerminalPath(const qvtest::ProcessResult& run) {
        EXPECT_EQ(run.output.find("/dev/pts/"), std::string::npos) << run.output;
        EXPECT_EQ(run.errors.find("/dev/pts/"), std::string::npos) << run.errors;
    }

    qvtest::TempDir registry_;
    qvtest::TempDir config_;
    qvtest::TempDir state_;
    qvtest::TempDir work_;
};

// With an AED on COM1 the script's status is qorvel's: 0 after a clean get, 3 after a set that
// the AED did not take.
TEST_F(RunScript, EndsWithQorvelsStatusOnARealAed) {
    const std::string link = (work_ / "aed").string();
    qvtest::AedsimProcess aed(AEDSIM_PATH, link, {"--baud", "0", "--current-generation", "--ignore-sets"});
    ASSERT_TRUE(aed.Ready());

    const auto get = Run("1 aed.txt 1", link);
    EXPECT_EQ(get.status, kExitSuccess) << get.output << get.errors;
    EXPECT_EQ(work_.Read("CmdErrLog.txt"), "");
    ExpectNoTerminalPath(get);

    WriteWithMaxShocks("aed.txt", "edited.txt", "5");
    const auto set = Run("2 edited.txt 1", link);
    EXPECT_EQ(set.status, kExitMessagesLogged) << set.output << set.errors;
    EXPECT_NE(work_.Read("CmdErrLog.txt").find("Wrong parameters returned from AED."), std::string::npos)
        << work_.Read("CmdErrLog.txt");
    // The script started no simulated AED of its own.
    EXPECT_FALSE(std::filesystem::exists(state_ / "qorvel/simulated-aed.bin"));
}

// The script's simulated AED: a set, then a get in a later run shows what the set stored; once
// its record file is gone, the next run starts from the AED's own record again.
TEST_F(RunScript, TheSimulatedAedKeepsWhatASetStored) {
    const auto get = Run("1 aed.txt 1", "");
    ASSERT_EQ(get.status, kExitSuccess) << get.output << get.errors;
    ExpectNoTerminalPath(get);

    WriteWithMaxShocks("aed.txt", "edited.txt", "5");
    const auto set = Run("2 edited.txt 1", "");
    ASSERT_EQ(set.status, kExitSuccess) << set.output << set.errors << work_.Read("CmdErrLog.txt");
    const auto record = state_ / "qorvel/simulated-aed.bin";
    ASSERT_TRUE(std::filesystem::exists(record));
    EXPECT_EQ(std::filesystem::file_size(record), 128u);

    const auto again = Run("1 again.txt 1", "");
    ASSERT_EQ(again.status, kExitSuccess) << again.output << again.errors;
    EXPECT_EQ(work_.Read("again.txt"), work_.Read("edited.txt"));

    std::filesystem::remove(record);
    const auto afresh = Run("1 afresh.txt 1", "");
    ASSERT_EQ(afresh.status, kExitSuccess) << afresh.output << afresh.errors;
    EXPECT_EQ(work_.Read("afresh.txt"), work_.Read("aed.txt"));
}

}  // namespace
