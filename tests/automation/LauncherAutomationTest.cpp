// The main job without a display: the real qorvel program and module (and the modules under the
// test host as a factory host) run automation command lines against the aedsim program on a
// pseudo-terminal; the exit status, the error log, the parameter file and what the simulator
// received tell how each went.
#include "common/factory/BatteryWords.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/BabblingLine.h"
#include "tests/support/Fifo.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"
#include "tests/transactions/DeviceTypeRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitMessagesLogged = 3;
constexpr int kExitDeviceRefused = 4;

class LauncherAutomation : public ::testing::Test {
protected:
    void SetUp() override {
        auto reg = qvtest::RunProcess({QVREGSVR_PATH, "-s", QORVEL10_MODULE_PATH},
                                      {{"QORVEL_REGISTRY_DIR", registry_.Path().string()}});
        ASSERT_EQ(reg.status, 0) << reg.errors;
    }

    // The simulated AED behind COM1, with these options besides its command log.
    void StartAed(std::vector<std::string> options = {}) {
        options.insert(options.end(), {"--baud", "0", "--current-generation", "--command-log", commandLog_});
        aed_ = std::make_unique<qvtest::AedsimProcess>(AEDSIM_PATH, link_, options);
        ASSERT_TRUE(aed_->Ready());
    }

    // qorvel with the command line as its one argument, in the work folder, without a display.
    // One that runs longer than a minute is killed (status -1): a run that hangs fails the test
    // instead of hanging it.
    qvtest::ProcessResult Run(const std::string& line) { return RunProgram({QORVEL_LAUNCHER_PATH, line}); }
    // The module under a factory host: the test host's Start3 with isfactory 1.
    qvtest::ProcessResult RunAsFactory(const std::string& line) {
        return RunProgram({QVTESTHOST_PATH, "Qorvel10.Qorvel10x", "Start3", line, "1"});
    }
    qvtest::ProcessResult RunProgram(const std::vector<std::string>& argv) {
        std::filesystem::remove(commandLog_);
        return qvtest::RunProcess(argv,
                                  {{"QORVEL_REGISTRY_DIR", registry_.Path().string()},
                                   {"QORVEL_CONFIG_DIR", config_.Path().string()},
                                   {"QORVEL_COM1", com1_},
                                   {"DISPLAY", ""},
                                   {"WAYLAND_DISPLAY", ""},
                                   {"QT_QPA_PLATFORM", ""}},
                                  work_.Path().string(), qvtest::FileAccess::AsStarted, std::chrono::minutes(1));
    }

    std::string ErrorLog() const { return work_.Read("CmdErrLog.txt"); }
    // The codes the simulator received during the last run, identification left out.
    std::vector<std::string> Received() const {
        std::vector<std::string> codes;
        if (!std::filesystem::exists(commandLog_)) return codes;
        std::istringstream in(work_.Read("commands.log"));
        for (std::string code; std::getline(in, code);)
            if (code != "0c") codes.push_back(code);
        return codes;
    }
    // A 32-bit word as the block log shows it: its bytes in hexadecimal, low byte first.
    static std::string Hex32(std::uint32_t word) {
        char text[9];
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x", word & 0xFF, word >> 8 & 0xFF, word >> 16 & 0xFF,
                      word >> 24);
        return text;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    qvtest::TempDir registry_;
    qvtest::TempDir config_;
    qvtest::TempDir work_;
    const std::string link_ = (work_ / "com1").string();
    const std::string commandLog_ = (work_ / "commands.log").string();
    std::string com1_ = link_;
    std::unique_ptr<qvtest::AedsimProcess> aed_;
};

// Command 1 reads the AED into the file; command 2 writes an edited copy back and verifies it by
// read-back; a second get finds the edited value in the device.
TEST_F(LauncherAutomation, GetIntoAFileAndSetItBack) {
    StartAed();
    auto get = Run("1 aed.txt 1");
    ASSERT_EQ(get.status, kExitSuccess) << get.errors << ErrorLog();
    EXPECT_EQ(Received(), std::vector<std::string>{"11"});
    EXPECT_EQ(ErrorLog(), "");
    auto lines = Lines(work_.Read("aed.txt"));
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[16], "00034410\t#model number\r");
    EXPECT_EQ(lines[15], "99\t#max shocks\r");

    lines[15] = "57\t#max shocks\r";
    std::string edited;
    for (const auto& line : lines) edited += line + "\n";
    work_.Write("aed.txt", edited);
    auto set = Run("2 aed.txt 1");
    EXPECT_EQ(set.status, kExitSuccess) << set.errors << ErrorLog();
    EXPECT_EQ(Received(), std::vector<std::string>{"12"});
    EXPECT_EQ(ErrorLog(), "");

    ASSERT_EQ(Run("1 back.txt 1").status, kExitSuccess) << ErrorLog();
    EXPECT_EQ(Lines(work_.Read("back.txt"))[15], "57\t#max shocks\r");
}

// A damaged parameter file never reaches the device.
TEST_F(LauncherAutomation, ADamagedFileSendsNothing) {
    StartAed();
    ASSERT_EQ(Run("1 aed.txt 1").status, kExitSuccess) << ErrorLog();
    const auto lines = Lines(work_.Read("aed.txt"));
    std::string truncated;
    for (std::size_t i = 0; i < 12; ++i) truncated += lines[i] + "\n";
    work_.Write("short.txt", truncated);
    auto set = Run("2 short.txt 1");
    EXPECT_EQ(set.status, kExitMessagesLogged) << set.errors;
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(ErrorLog().starts_with("The parameter file short.txt is incomplete or damaged at line 13.\n"))
        << ErrorLog();
}

// Every file the run writes must take its text whole (a full disk; /dev/full stands in): the log
// names it with the reason and the run fails.
TEST_F(LauncherAutomation, AFileThatCannotBeWrittenWholeFailsTheRun) {
    StartAed({"--last-error", "5"});
    for (const char* line : {"1 /dev/full 1", "17 /dev/full 1", "32 /dev/full 1", "33 /dev/full 1"}) {
        SCOPED_TRACE(line);
        const auto run = Run(line);
        EXPECT_EQ(run.status, kExitMessagesLogged) << run.errors;
        EXPECT_EQ(Received().size(), 1u);
        EXPECT_TRUE(ErrorLog().starts_with("/dev/full was not written whole: No space left on device.\r\n"))
            << ErrorLog();
    }
}

// The parameter file is reached through a symbolic link both ways, and blank lines after its
// last one are ignored (after its 31st line, and after its 30th where it ends); a FIFO is
// refused at once (nothing waits on it).
TEST_F(LauncherAutomation, OnlyAWholeParameterFileIsSentAndLinksAreFollowed) {
    const std::filesystem::path stored = work_ / "stored.bin";
    StartAed({"--record-out", stored.string()});
    std::filesystem::create_symlink("aed.txt", work_ / "to-aed.txt");
    ASSERT_EQ(Run("1 to-aed.txt 1").status, kExitSuccess) << ErrorLog();
    EXPECT_TRUE(std::filesystem::is_symlink(work_ / "to-aed.txt"));
    auto lines = Lines(work_.Read("aed.txt"));
    ASSERT_EQ(lines.size(), 31u);
    lines[15] = "57\t#max shocks\r";
    std::string edited;
    for (const auto& line : lines) edited += line + "\n";
    work_.Write("aed.txt", edited);
    auto set = Run("2 to-aed.txt 1");
    EXPECT_EQ(set.status, kExitSuccess) << set.errors << ErrorLog();
    EXPECT_EQ(Received(), std::vector<std::string>{"12"});

    // A blank line after the last one is no part of the file.
    lines[15] = "58\t#max shocks\r";
    edited.clear();
    for (const auto& line : lines) edited += line + "\n";
    work_.Write("blank.txt", edited + "\r\n");
    set = Run("2 blank.txt 1");
    EXPECT_EQ(set.status, kExitSuccess) << set.errors << ErrorLog();
    EXPECT_EQ(Received(), std::vector<std::string>{"12"});
    EXPECT_EQ(ErrorLog(), "");
    const std::string record = work_.Read("stored.bin");
    ASSERT_EQ(record.size(), 128u);
    EXPECT_EQ(record[2], 58);  // maximum shocks, as the AED stores them
    EXPECT_EQ(record[3], 0);

    // A file that ends after its 30th line gives the AED the usual CPR configuration bits (04 00);
    // a blank 31st line, with or without blank lines after it, is a 31st line whose empty value
    // clears them (00 00).
    lines.pop_back();
    const struct {
        const char* what;
        std::string after;
        char cprLow;
        std::uint8_t shocks;
    } thirty[] = {
        {"30 lines", "", 0x04, 59},
        {"a blank 31st line", "\r\n", 0x00, 60},
        {"a blank 31st line, then blank lines", "\r\n \t\r\n\r\n", 0x00, 61},
        {"30 lines again", "", 0x04, 62},
    };
    for (const auto& c : thirty) {
        SCOPED_TRACE(c.what);
        lines[15] = std::to_string(c.shocks) + "\t#max shocks\r";
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        work_.Write("thirty.txt", text + c.after);
        set = Run("2 thirty.txt 1");
        EXPECT_EQ(set.status, kExitSuccess) << set.errors << ErrorLog();
        EXPECT_EQ(Received(), std::vector<std::string>{"12"});
        EXPECT_EQ(ErrorLog(), "");
        const std::string stored = work_.Read("stored.bin");
        ASSERT_EQ(stored.size(), 128u);
        EXPECT_EQ(stored[2], static_cast<char>(c.shocks)) << "the file was sent";
        EXPECT_EQ(stored[106], c.cprLow);
        EXPECT_EQ(stored[107], 0);
    }

    qvtest::Fifo fifo(work_ / "fifo.txt");
    EXPECT_TRUE(fifo.EndsWithoutAPeer([&] { set = Run("2 fifo.txt 1"); })) << "the run waited on the FIFO";
    EXPECT_EQ(set.status, kExitMessagesLogged) << set.errors;
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(ErrorLog().starts_with("fifo.txt: Is a named pipe (FIFO), not a file.\nNothing was sent to the AED.\r\n"))
        << ErrorLog();
}

// The launcher runs the module in normal mode: a factory command is refused and nothing is sent.
TEST_F(LauncherAutomation, FactoryCommandsAreRefused) {
    StartAed();
    auto shock = Run("34 x 1");
    EXPECT_EQ(shock.status, kExitMessagesLogged) << shock.errors;
    EXPECT_FALSE(std::filesystem::exists(commandLog_));
    EXPECT_TRUE(ErrorLog().starts_with("Command 34 runs only in factory mode.")) << ErrorLog();
}

// A device that asks for a newer host is refused: the status of run result 0x7F00.
TEST_F(LauncherAutomation, ARefusedDevice) {
    StartAed({"--required-host", "99.0"});
    auto get = Run("1 aed.txt 1");
    EXPECT_EQ(get.status, kExitDeviceRefused) << get.errors << ErrorLog();
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(std::filesystem::exists(work_ / "aed.txt"));
    EXPECT_NE(ErrorLog().find("Failed to get AED parameters\r\n"), std::string::npos) << ErrorLog();
}

// The set judges the device as the get does: an earlier-generation AED, which the get refuses as
// a model this module does not serve, receives nothing from a set either, and keeps its record.
TEST_F(LauncherAutomation, ASetWritesNothingIntoAnAedTheGetRefuses) {
    StartAed();
    ASSERT_EQ(Run("1 aed.txt 1").status, kExitSuccess) << ErrorLog();
    aed_.reset();
    const auto stored = work_ / "stored.bin";
    aed_ = std::make_unique<qvtest::AedsimProcess>(
        AEDSIM_PATH, link_,
        std::vector<std::string>{"--baud", "0", "--earlier-generation", "--command-log", commandLog_, "--record-out",
                                 stored.string()});
    ASSERT_TRUE(aed_->Ready());
    const std::string before = work_.Read("stored.bin");
    ASSERT_EQ(before.size(), 128u);
    for (const char* line : {"1 back.txt 1", "2 aed.txt 1"}) {
        SCOPED_TRACE(line);
        const auto run = Run(line);
        EXPECT_EQ(run.status, kExitMessagesLogged) << run.errors;
        EXPECT_TRUE(ErrorLog().starts_with("Error Code 98\n\nAED Model not supported.\r\n")) << ErrorLog();
        EXPECT_EQ(Received(), std::vector<std::string>{});
    }
    EXPECT_EQ(aed_->Terminate(), 0);
    EXPECT_EQ(work_.Read("stored.bin"), before);
    EXPECT_FALSE(std::filesystem::exists(work_ / "back.txt"));
}

// A factory host's battery, console and fixture commands go to the AED on the line as they are,
// with no judgement of the device: an earlier-generation AED, which this module does not serve,
// receives from it the very block the earlier module sends it (the battery's normal mode, the HV
// port write). The set judges the AED as the get does, for a factory host too: from a file the
// earlier module wrote, that AED receives nothing and keeps its record.
TEST_F(LauncherAutomation, AFactoryHostsCommandsReachAnEarlierAedAsTheEarlierModuleSendsThem) {
    auto reg = qvtest::RunProcess({QVREGSVR_PATH, QORVEL32_MODULE_PATH},
                                  {{"QORVEL_REGISTRY_DIR", registry_.Path().string()}});
    ASSERT_EQ(reg.status, 0) << reg.errors;
    const std::filesystem::path blockLog = work_ / "blocks.log", stored = work_ / "stored.bin";
    aed_ = std::make_unique<qvtest::AedsimProcess>(
        AEDSIM_PATH, link_,
        std::vector<std::string>{"--baud", "0", "--earlier-generation", "--command-log", commandLog_, "--block-log",
                                 blockLog.string(), "--record-out", stored.string()});
    ASSERT_TRUE(aed_->Ready());
    // The blocks the AED received during a run, identification left out.
    const auto received = [&](const std::vector<std::string>& argv) {
        std::filesystem::remove(blockLog);
        const auto run = RunProgram(argv);
        EXPECT_EQ(run.status, 0) << run.errors;
        std::vector<std::string> blocks;
        if (std::filesystem::exists(blockLog))
            for (const std::string& line : Lines(work_.Read("blocks.log")))
                if (!line.starts_with("0c")) blocks.push_back(line);
        return std::make_pair(run.output.substr(0, run.output.find(" aedInfo=")), blocks);
    };
    const std::string normal = "80" + Hex32(qorvel::factory::battery_word::kNormal) + "0000";
    const std::pair<const char*, std::string> commands[] = {{"6 x 1", normal}, {"31 x 1", "61020000008400"}};
    for (const auto& [line, block] : commands) {
        SCOPED_TRACE(line);
        const auto current = received({QVTESTHOST_PATH, "Qorvel10.Qorvel10x", "Start3", line, "1"});
        EXPECT_EQ(current.first, "Qorvel10.Qorvel10x Start3 errCode=0") << ErrorLog();
        EXPECT_EQ(ErrorLog(), "");
        EXPECT_EQ(current.second, std::vector<std::string>{block});
        const auto earlier = received({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start3", line, "1"});
        EXPECT_EQ(earlier.first, "Qorvel32.Qorvel9 Start3 errCode=0") << ErrorLog();
        EXPECT_EQ(earlier.second, current.second);
    }

    const std::string before = work_.Read("stored.bin");
    ASSERT_EQ(before.size(), 128u);
    const auto get = received({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start3", "1 aed.txt 1", "1"});
    ASSERT_EQ(get.first, "Qorvel32.Qorvel9 Start3 errCode=0") << ErrorLog();
    const auto set = received({QVTESTHOST_PATH, "Qorvel10.Qorvel10x", "Start3", "2 aed.txt 1", "1"});
    EXPECT_EQ(set.first, "Qorvel10.Qorvel10x Start3 errCode=3");
    EXPECT_TRUE(ErrorLog().starts_with("Error Code 98\n\nAED Model not supported.\r\n")) << ErrorLog();
    EXPECT_EQ(set.second, std::vector<std::string>{});
    EXPECT_EQ(aed_->Terminate(), 0);
    EXPECT_EQ(work_.Read("stored.bin"), before);
}

// A device text that would end a line or a value of the parameter file (a line break, a tab) is
// never written into one: the get fails naming the field, a file at the path stays as it was, and
// so no set can write the shifted lines into the AED. The same texts without those characters go
// into the file and, through a factory host's set, back into the AED as they were.
TEST_F(LauncherAutomation, ADeviceTextTheFileCannotCarryWritesNoFile) {
    const qvtest::DeviceTypeRow& row = qvtest::kDeviceTypeRows[8];
    ASSERT_EQ(row.type, 9);
    struct Case {
        const char* what;
        std::size_t offset;  // of the record's 8-character field
        const char* text;
        const char* field;   // named in the log; none: the file carries the text
    };
    const Case cases[] = {
        {"serial with a tab and CR LF", 20, "7\t#a\r\n99", "serial number"},
        {"serial with a tab", 20, "1234\t678", "serial number"},
        {"model with CR LF", 12, "34450\r\n0", "model number"},
        {"serial without them", 20, "7 #a--99", nullptr},
        {"model without them", 12, "34450#-0", nullptr},
    };
    const std::filesystem::path recordFile = work_ / "record.bin", stored = work_ / "stored.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aedsim::Block record = qvtest::DistinctiveRecord(row);
        // What the file does not carry an automation set writes as zero.
        for (std::size_t i = 0; i < record.size(); ++i)
            if (!qvtest::CarriedByTheParameterFile(i)) record[i] = 0;
        std::copy_n(c.text, 8, record.begin() + static_cast<std::ptrdiff_t>(c.offset));
        const std::string held(record.begin(), record.end());
        work_.Write("record.bin", held);
        work_.Write("got.txt", "an earlier file\r\n");
        StartAed({"--model", row.model, "--code", row.code, "--record", recordFile.string(), "--record-out",
                  stored.string()});
        const auto get = Run("1 got.txt 1");
        if (c.field) {
            EXPECT_EQ(get.status, kExitMessagesLogged) << get.errors;
            EXPECT_EQ(Received(), std::vector<std::string>{"11"});
            EXPECT_EQ(work_.Read("got.txt"), "an earlier file\r\n");
            const std::string log = ErrorLog();
            EXPECT_TRUE(log.starts_with(std::string("The AED's ") + c.field +
                                        " holds a line break, a tab, a zero byte or blanks at its end that a parameter file cannot "
                                        "carry: got.txt was not written.\r\n"))
                << ::testing::PrintToString(log) << get.errors;
            EXPECT_TRUE(log.ends_with("\r\n\r\n")) << "the dated entry follows: " << ::testing::PrintToString(log);
        } else {
            ASSERT_EQ(get.status, kExitSuccess) << get.errors << ErrorLog();
            const auto set = RunAsFactory("2 got.txt 1");
            EXPECT_EQ(set.output.substr(0, set.output.find(" aedInfo=")), "Qorvel10.Qorvel10x Start3 errCode=0")
                << set.errors << ErrorLog();
            EXPECT_EQ(Received(), std::vector<std::string>{"13"}) << "a factory set, which writes the model and serial";
        }
        EXPECT_EQ(aed_->Terminate(), 0);
        EXPECT_EQ(work_.Read("stored.bin"), held);
        aed_.reset();
    }
}

// A line that never falls quiet (noise, or a wrong device: a byte every 0.1 s) ends every get
// and set by itself, with the transfer's failure in the log, and the run waits without burning
// the processor. A byte that is no answer fails the command's blocks; ACK lets the command go
// and then no reply comes.
TEST_F(LauncherAutomation, ALineThatNeverFallsQuietEndsEachRun) {
    using namespace std::chrono_literals;
    using Steady = std::chrono::steady_clock;
    StartAed();
    ASSERT_EQ(Run("1 aed.txt 1").status, kExitSuccess) << ErrorLog();  // a file for the set
    aed_.reset();
    for (std::uint8_t byte : {0x00, 0x06}) {
        for (const char* line : {"1 x.txt 1", "2 aed.txt 1"}) {
            SCOPED_TRACE(std::string(line) + " on a line sending " + std::to_string(byte));
            qvtest::BabblingLine babbling(link_, byte, 100ms);
            ASSERT_TRUE(babbling.Ready());
            const auto started = Steady::now();
            const auto run = Run(line);  // killed after a minute
            const auto took = Steady::now() - started;
            EXPECT_EQ(run.status, kExitMessagesLogged) << run.errors;
            EXPECT_LT(took, 60s);
            EXPECT_LT(run.cpuTime, took / 4);
            EXPECT_NE(ErrorLog().find("Error Code 27\n\nCommunications could not be established with the AED.\r\n"),
                      std::string::npos)
                << ErrorLog();
            EXPECT_GT(babbling.Sent(), 10);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(work_ / "x.txt"));
}

// Nothing on the port: the log names the failed link, then the dated entry.
TEST_F(LauncherAutomation, NoDeviceAttached) {
    com1_ = (work_ / "nothing-here").string();
    auto get = Run("1 aed.txt 1");
    EXPECT_EQ(get.status, kExitMessagesLogged) << get.errors;
    EXPECT_FALSE(std::filesystem::exists(work_ / "aed.txt"));
    const std::string log = ErrorLog();
    EXPECT_TRUE(log.starts_with("COM1 (" + com1_ + "): Error Code 77\n\nInvalid handle was returned\nopening com port!\n"
                                "No such file or directory"))
        << log;
    EXPECT_NE(log.find("Error Code 84\n\nConnection with the AED\nwas not established.\r\n"
                       "Failed to get AED parameters\r\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(log.ends_with("\r\n\r\n")) << log;
}

// Command 1 then command 2 with the file as it was written, on an AED of each device type with
// a distinctive record: the AED keeps every field the parameter file carries, byte for byte. The
// fields it does not carry (configuration words, bytes no line holds) are written as the module
// holds them at the start of a run: zero.
class LauncherRoundTrip : public LauncherAutomation, public ::testing::WithParamInterface<qvtest::DeviceTypeRow> {};

TEST_P(LauncherRoundTrip, GetThenSetKeepsWhatTheFileCarries) {
    const qvtest::DeviceTypeRow& row = GetParam();
    const aedsim::Block record = qvtest::DistinctiveRecord(row);
    work_.Write("record.bin", std::string(record.begin(), record.end()));
    StartAed({"--model", row.model, "--code", row.code, "--record", (work_ / "record.bin").string()});
    // What a get received is left in the parameter file of the run's first call.
    auto stored = [this] { return work_.Read("Param1.tmp"); };

    ASSERT_EQ(Run("1 g.txt 1").status, kExitSuccess) << ErrorLog();
    ASSERT_EQ(stored(), std::string(record.begin(), record.end()));
    const auto set = Run("2 g.txt 1");
    EXPECT_EQ(set.status, kExitSuccess) << set.errors << ErrorLog();
    EXPECT_EQ(Received(), std::vector<std::string>{"12"});
    EXPECT_EQ(ErrorLog(), "");

    ASSERT_EQ(Run("1 h.txt 1").status, kExitSuccess) << ErrorLog();
    EXPECT_EQ(work_.Read("h.txt"), work_.Read("g.txt"));
    const std::string after = stored();
    ASSERT_EQ(after.size(), record.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        const auto expected = qvtest::CarriedByTheParameterFile(i) ? record[i] : std::uint8_t{0};
        EXPECT_EQ(static_cast<std::uint8_t>(after[i]), expected) << "offset " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EachDeviceType, LauncherRoundTrip, ::testing::ValuesIn(qvtest::kDeviceTypeRows),
                         [](const auto& info) { return qvtest::RowName(info.param.type); });

// A device that, once its reply has ended, takes nothing but the host's acknowledgement of it:
// the ACK that ends each reply must reach it before the next command is sent, or that command
// is lost (the get's second identification). Every run succeeds.
TEST_F(LauncherAutomation, ADeviceThatAwaitsTheAcknowledgementOfEachReply) {
    StartAed({"--await-eot-ack"});
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        std::filesystem::remove(work_ / "aed.txt");
        auto get = Run("1 aed.txt 1");
        ASSERT_EQ(get.status, kExitSuccess) << get.errors << ErrorLog();
        EXPECT_EQ(Received(), std::vector<std::string>{"11"});
        EXPECT_EQ(Lines(work_.Read("aed.txt")).size(), 31u);
    }
}

// A line longer than the module takes is refused whole: cut to fit, the rest would run as
// another command (here the part of a file name before its blank, "My", would be written).
TEST_F(LauncherAutomation, ALineTooLongForTheModuleRunsNothing) {
    StartAed();
    const std::string line = "1 My Files/" + std::string(583, 'n') + ".txt 1";
    ASSERT_EQ(line.size(), 600u);
    auto get = Run(line);
    EXPECT_EQ(get.status, 14) << get.errors;
    EXPECT_NE(get.errors.find("499"), std::string::npos) << get.errors;
    EXPECT_FALSE(std::filesystem::exists(commandLog_)) << "something was sent";
    EXPECT_FALSE(std::filesystem::exists(work_ / "My"));
    EXPECT_FALSE(std::filesystem::exists(work_ / "CmdErrLog.txt")) << "the module ran";
}

}  // namespace
