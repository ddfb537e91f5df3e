// The module's automation command line against the simulated AED on the in-memory port: every
// row of the command table, the factory gate, the error log's bytes, the parameter and result
// files, and the run result.
#include "Qorvel10/CQorvel10x.h"
#include "Qorvel10/ModuleAutomationHost.h"
#include "common/factory/BatteryWords.h"
#include "platform/com/ComObject.h"
#include "tests/support/FailingRead.h"
#include "tests/support/Fifo.h"
#include "tests/support/HeldLock.h"
#include "tests/transactions/ModuleTransactionFixture.h"

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using qorvel10::theApp;
using qorvel10::theComm;
using qorvel10::theDoc;
namespace word = qorvel::factory::battery_word;

constexpr int kLogged = 3;
constexpr int kNoCommand = 1;
constexpr int kRefused = 0x7F00;

constexpr std::uint8_t kBattery = 0x80, kMbat = 0x69, kWritePort = 0x61, kReadAdc = 0x65, kShock = 0x66,
                       kWeekly = 0x21, kMonthly = 0x23, kReadLastError = 0x6B, kClearErrors = 0x09, kTestLcd = 0x6D;

const char* const kFactoryOnly = "runs only in factory mode.\nNothing was sent to the AED.\r\n";

std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2025 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}
constexpr const char* kFixedDateLine = "03/07/2025  02:05:09 PM\r\n";

class Runner : public qvtest::ModuleTransactionTest {
protected:
    void SetUp() override {
        ModuleTransactionTest::SetUp();
        // The runner opens its own log.
        theApp.m_pErrLog = nullptr;
        log.Close();
        theApp.m_bSilent = 1;
        theDoc.m_port = 0;
        theComm.SetPortOpener([this](std::string_view name, int& error) -> std::unique_ptr<platform::serial::Port> {
            portNames.emplace_back(name);
            if (!attached) {
                error = ENOENT;
                return nullptr;
            }
            return port.OpenHandle(error);
        });
        qorvel10::AutomationHost().SetClock(FixedTime);
    }
    void TearDown() override {
        qorvel10::AutomationHost().SetClock(nullptr);
        qorvel10::AutomationHost().SetRunLockWait(std::nullopt);
        theDoc.m_codeVersionText.clear();
        ModuleTransactionTest::TearDown();
    }

    int Run(const std::string& line) {
        aed.model.commands.clear();
        aed.model.fixtureBlocks.clear();
        aed.model.batteryWords.clear();
        portNames.clear();
        const int result = theApp.RunCommandLine(line);
        EXPECT_EQ(theApp.m_pErrLog, nullptr) << line;
        return result;
    }
    // The runner's error log.
    std::string ErrorLog() const { return cwd.Read("CmdErrLog.txt"); }
    // What the device received, identification left out.
    std::vector<std::uint8_t> Sent() const {
        std::vector<std::uint8_t> codes;
        for (std::uint8_t code : aed.model.commands)
            if (code != qvtest::kIdentify) codes.push_back(code);
        return codes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(cwd / name); }
    // A parameter file as command 1 writes it from the device.
    std::string GetFile() {
        EXPECT_EQ(Run("1 whole.txt 1"), 0) << ErrorLog();
        return cwd.Read("whole.txt");
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        return text;
    }

    std::vector<std::string> portNames;
};

// Command 1 with blanks inside its path: the device's record is in the file, one line per
// parameter, and a clean run leaves an empty log.
TEST_F(Runner, GetWritesTheDevicesConfigurationIntoTheFile) {
    std::filesystem::create_directory(cwd / "My Files");
    aed.model.parameters[2] = 42;  // maximum shocks per rescue
    EXPECT_EQ(Run("1 My Files/aed.txt 2"), 0) << ErrorLog();
    EXPECT_EQ(portNames.front(), "COM2");
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{qvtest::kGet});
    EXPECT_TRUE(Exists("CmdErrLog.txt"));
    EXPECT_EQ(ErrorLog(), "");
    const auto lines = Lines(cwd.Read("My Files/aed.txt"));
    ASSERT_EQ(lines.size(), 31u);
    for (const auto& line : lines) EXPECT_TRUE(line.ends_with("\r")) << line;
    EXPECT_EQ(lines[15], "42\t#max shocks\r");
    EXPECT_EQ(lines[16], "00034410\t#model number\r");
    EXPECT_EQ(lines[18], "12345678\t#serial number\r");
    EXPECT_EQ(lines[2], "AB.12\t#Code Version\r");
}

// The port field picks the port; leading blanks are skipped; numbers outside 1 to 8 open COM1.
TEST_F(Runner, ThePortFieldChoosesThePort) {
    struct Case {
        const char* line;
        const char* port;
    };
    const Case cases[] = {{"  7 x 3", "COM3"}, {"7 x 8", "COM8"}, {"7 x 9", "COM1"}, {"7 x 0", "COM1"},
                          {"7 x 258", "COM2"}, {"7 x", "COM1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), 0) << c.line;
        ASSERT_FALSE(portNames.empty()) << c.line;
        EXPECT_EQ(portNames.front(), c.port) << c.line;
        EXPECT_EQ(Sent(), std::vector<std::uint8_t>{kMbat}) << c.line;
    }
}

// With no device the get fails: its messages, the runner's, then the date, the document's model
// and serial number and the first four characters of the code version, and a blank line.
TEST_F(Runner, TheLogOfAFailingGetByteForByte) {
    attached = false;
    theDoc.m_codeVersionText = "D4.07";
    qvtest::ScopedEnv com1("QORVEL_COM1", "/dev/ttyUSB9");
    EXPECT_EQ(Run("1 out.txt 1"), kLogged);
    EXPECT_EQ(ErrorLog(), std::string("COM1 (/dev/ttyUSB9): Error Code 77\n\nInvalid handle was returned\nopening com port!\n"
                                      "No such file or directory\nError Code is 2\n\nClick OK to continue...\r\n"
                                      "Error Code 84\n\nConnection with the AED\nwas not established.\r\n"
                                      "Failed to get AED parameters\r\n") +
                              kFixedDateLine +
                              // The hidden main dialog put the defaults of type 8 into the record.
                              "34350  D4.0\r\n\r\n");
    EXPECT_FALSE(Exists("out.txt"));
    EXPECT_TRUE(recorder.Boxes().empty());
}

// "1 out.txt": the port field is out.txt (COM1) and the path empty; the get itself succeeded,
// so the dated entry names the device.
TEST_F(Runner, AGetWhoseFileCannotBeWrittenNamesTheDeviceInTheDatedEntry) {
    EXPECT_EQ(Run("1 out.txt"), kLogged);
    EXPECT_EQ(portNames.front(), "COM1");
    EXPECT_EQ(ErrorLog(), std::string("Failed to open specified file to read\r\n") + kFixedDateLine +
                              "00034410 12345678 AB.1\r\n\r\n");
}

// Every file a run writes must take its text whole (a full disk; /dev/full stands in): a file
// that did not is named with the reason, and the run fails.
TEST_F(Runner, FilesThatCannotBeWrittenWholeFailTheRun) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", cwd / "full.txt");
    aed.model.lastError = 5;
    struct Case {
        const char* line;
        const char* path;
    };
    const Case cases[] = {{"1 /dev/full 1", "/dev/full"},  {"17 /dev/full 1", "/dev/full"},
                          {"32 /dev/full 1", "/dev/full"}, {"33 /dev/full 1", "/dev/full"},
                          {"1 full.txt 1", "full.txt"},    {"17 full.txt 1", "full.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), kLogged);
        EXPECT_EQ(Sent().size(), 1u) << "the AED was read";
        EXPECT_TRUE(ErrorLog().starts_with(std::string(c.path) + " was not written whole: No space left on device.\r\n" +
                                           kFixedDateLine))
            << ErrorLog();
    }
}

// The files a user names are reached through their symbolic links: the link stays, its target
// takes the text (or gives it).
TEST_F(Runner, NamedFilesAreReachedThroughTheirLinks) {
    std::filesystem::create_directory(cwd / "elsewhere");
    for (const char* name : {"aed.txt", "err.txt"}) {
        cwd.Write(std::string("elsewhere/") + name, "an older text");
        std::filesystem::create_symlink(cwd / "elsewhere" / name, cwd / name);
    }
    aed.model.parameters[2] = 42;
    aed.model.lastError = 5;
    EXPECT_EQ(Run("1 aed.txt 1"), 0) << ErrorLog();
    EXPECT_EQ(Lines(cwd.Read("elsewhere/aed.txt"))[15], "42\t#max shocks\r");
    EXPECT_EQ(Run("17 err.txt 1"), 0) << ErrorLog();
    EXPECT_EQ(cwd.Read("elsewhere/err.txt"), "05");

    auto lines = Lines(cwd.Read("elsewhere/aed.txt"));
    lines[15] = "57\t#max shocks\r";
    cwd.Write("elsewhere/aed.txt", Join(lines));
    EXPECT_EQ(Run("2 aed.txt 1"), 0) << ErrorLog();
    EXPECT_EQ(aed.model.parameters[2], 57);
    for (const char* name : {"aed.txt", "err.txt"}) EXPECT_TRUE(std::filesystem::is_symlink(cwd / name)) << name;
}

// A path that names no file (a FIFO, a device, a folder, also through a link) is refused before
// anything is sent, with its name and what it is; reading a FIFO or a device never starts.
TEST_F(Runner, WhatIsNoFileIsRefusedBeforeAnythingIsSent) {
    qvtest::Fifo fifo(cwd / "fifo.txt");
    std::filesystem::create_directory(cwd / "folder");
    std::filesystem::create_symlink(cwd / "fifo.txt", cwd / "to-fifo.txt");
    const std::string kFifo = "Is a named pipe (FIFO), not a file", kFolder = "Is a directory",
                      kDevice = "Is a device, not a file";
    struct Case {
        std::string line;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"2 fifo.txt 1", "fifo.txt", kFifo},       {"2 to-fifo.txt 1", "to-fifo.txt", kFifo},
        {"2 /dev/zero 1", "/dev/zero", kDevice},   {"2 folder 1", "folder", kFolder},
        {"1 fifo.txt 1", "fifo.txt", kFifo},       {"1 folder 1", "folder", kFolder},
        {"17 fifo.txt 1", "fifo.txt", kFifo},      {"32 folder 1", "folder", kFolder},
        {"33 to-fifo.txt 1", "to-fifo.txt", kFifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int result = 0;
        EXPECT_TRUE(fifo.EndsWithoutAPeer([&] { result = Run(c.line); })) << "the run waited on the FIFO";
        EXPECT_EQ(result, kLogged);
        EXPECT_TRUE(portNames.empty());
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(ErrorLog().starts_with(c.path + ": " + c.reason + ".\nNothing was sent to the AED.\r\n" +
                                           kFixedDateLine))
            << ErrorLog();
    }
}

TEST_F(Runner, SetWritesTheFileBackAndVerifiesIt) {
    auto lines = Lines(GetFile());
    lines[15] = "57\t#max shocks\r";
    cwd.Write("edited.txt", Join(lines));
    EXPECT_EQ(Run("2 edited.txt 1"), 0) << ErrorLog();
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{qvtest::kSet});
    EXPECT_EQ(aed.model.parameters[2], 57);
    EXPECT_EQ(ErrorLog(), "");
}

// A file from before the CPR configuration bits (30 lines), or with keys another version
// wrote, is whole: it is sent as it stands.
TEST_F(Runner, WholeFilesOfOtherVersionsAreSent) {
    const auto lines = Lines(GetFile());
    auto older = lines;
    older.pop_back();
    auto otherKeys = lines;
    otherKeys[15] = "57\t#maximum shocks\r";
    for (const auto& file : {older, otherKeys}) {
        cwd.Write("file.txt", Join(file));
        EXPECT_EQ(Run("2 file.txt 1"), 0) << ErrorLog();
        EXPECT_EQ(Sent(), std::vector<std::uint8_t>{qvtest::kSet});
    }
    EXPECT_EQ(aed.model.parameters[2], 57);
}

// A file that did not load whole would write zeros into the device: nothing is sent, and the
// log names the first bad line.
TEST_F(Runner, ADamagedParameterFileIsNotSent) {
    const auto lines = Lines(GetFile());
    struct Case {
        const char* name;
        std::vector<std::string> file;
        int badLine;
    };
    std::vector<Case> cases{
        {"empty", {}, 1},
        {"first 29 lines", {lines.begin(), lines.begin() + 29}, 30},
        {"first 20 lines", {lines.begin(), lines.begin() + 20}, 21},
        {"no number", lines, 16},
        {"no number at all", lines, 21},
    };
    cases[3].file[15] = "many\t#max shocks\r";
    cases[4].file[20] = "\t#vfvtRate\r";
    const std::vector<std::uint8_t> before(aed.model.parameters.begin(), aed.model.parameters.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cwd.Write("damaged.txt", Join(c.file));
        EXPECT_EQ(Run("2 damaged.txt 1"), kLogged);
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(portNames.empty());
        EXPECT_TRUE(ErrorLog().starts_with("The parameter file damaged.txt is incomplete or damaged at line " +
                                           std::to_string(c.badLine) + ".\nNothing was sent to the AED.\r\n" +
                                           kFixedDateLine))
            << ErrorLog();
    }
    EXPECT_EQ(std::vector<std::uint8_t>(aed.model.parameters.begin(), aed.model.parameters.end()), before);
    // The dated entry reads what the file gave the record: model, serial, code version.
    cwd.Write("damaged.txt", Join({lines.begin(), lines.begin() + 20}));
    Run("2 damaged.txt 1");
    EXPECT_TRUE(ErrorLog().ends_with(std::string(kFixedDateLine) + "00034410 12345678 AB.1\r\n\r\n")) << ErrorLog();
}

// What follows the module's last line is not read: a blank line an editor left, a further line
// or a second file appended. The file's own 31 lines are sent and decide the record.
TEST_F(Runner, LinesAfterTheLastAreIgnored) {
    const std::string whole = GetFile();
    auto lines = Lines(whole);
    ASSERT_EQ(lines.size(), 31u);
    lines[15] = "57\t#max shocks\r";
    const std::string edited = Join(lines);
    for (const std::string& file : {edited + "\r\n", edited + "\r\n\r\n", edited + "61\t#max shocks\r\n", edited + whole}) {
        SCOPED_TRACE(file.substr(edited.size(), 20));
        aed.model.parameters[2] = 99;
        cwd.Write("long.txt", file);
        EXPECT_EQ(Run("2 long.txt 1"), 0) << ErrorLog();
        EXPECT_EQ(Sent(), std::vector<std::uint8_t>{qvtest::kSet});
        EXPECT_EQ(ErrorLog(), "");
        EXPECT_EQ(aed.model.parameters[2], 57);  // maximum shocks, the file's own line 16
    }
}

TEST_F(Runner, ASetWithoutItsFileSendsNothing) {
    EXPECT_EQ(Run("2 missing.txt 1"), kLogged);
    EXPECT_TRUE(portNames.empty());
    EXPECT_TRUE(ErrorLog().starts_with("Failed to open specified file to read\r\n")) << ErrorLog();
}

// A set the device refuses by its status word: the closing message, and a result of 3.
TEST_F(Runner, AFailedSetIsNeverAClearRun) {
    cwd.Write("whole.txt", GetFile());
    aed.model.setStatus = 0x1;
    EXPECT_EQ(Run("2 whole.txt 1"), kLogged);
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{qvtest::kSet});
    EXPECT_TRUE(ErrorLog().starts_with("Error Code 41")) << ErrorLog();
}

// A device that asks for a newer host: 0x7F00 for get and set, and no set is sent; the runner's
// own message does not lower the result.
TEST_F(Runner, ARefusedDeviceGivesItsResult) {
    cwd.Write("whole.txt", GetFile());
    aed.model.requiredHostVersion = std::array<std::uint16_t, 2>{11, 0};
    EXPECT_EQ(Run("1 out.txt 1"), kRefused);
    EXPECT_FALSE(Exists("out.txt"));
    EXPECT_NE(ErrorLog().find("Failed to get AED parameters\r\n"), std::string::npos) << ErrorLog();
    EXPECT_NE(ErrorLog().find(kFixedDateLine), std::string::npos) << ErrorLog();
    EXPECT_EQ(Run("2 whole.txt 1"), kRefused);
    EXPECT_TRUE(Sent().empty());
}

// Lines that name no command run nothing and leave an empty log; 3 and 4 run nothing and
// report nothing.
TEST_F(Runner, NumbersWithoutARow) {
    struct Case {
        const char* line;
        int result;
    };
    const Case cases[] = {{"0 x 1", kNoCommand},  {"20 x 1", kNoCommand}, {"25 x 1", kNoCommand},
                          {"29 x 1", kNoCommand}, {"-1 x 1", kNoCommand}, {"36 x 1", kNoCommand},
                          {"99 x 1", kNoCommand}, {"12345", kNoCommand},  {"3 x 1", 0},
                          {"4 x 1", 0}};
    for (const Case& c : cases) {
        cwd.Write("CmdErrLog.txt", "an earlier run's log");
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        EXPECT_TRUE(portNames.empty()) << c.line;
        EXPECT_EQ(ErrorLog(), "") << c.line;
    }
}

// Every command that can hurt someone or destroy device data runs only in factory mode; the
// reads and self-tests run in both. What the device received tells.
TEST_F(Runner, TheFactoryGate) {
    using Words = std::array<std::uint16_t, 3>;
    struct Case {
        const char* line;
        bool factoryOnly;
        std::uint8_t code;
        std::optional<Words> words;           // of a test command
        std::optional<std::uint32_t> battery;  // word of a battery request
    };
    const Case cases[] = {
        {"5 x 1", true, kBattery, {}, word::kFixtureTest},
        {"6 x 1", true, kBattery, {}, word::kNormal},
        {"7 x 1", false, kMbat, Words{2, 0, 0}, {}},
        {"8 x 1", false, kMbat, Words{15, 0, 0}, {}},
        {"9 x 1", true, kBattery, {}, word::kReset3Year},
        {"10 x 1", true, kBattery, {}, word::kReset1Year},
        {"11 4242 1", true, kBattery, {}, 4242u},
        {"11 0 1", true, kBattery, {}, 0u},  // unchecked
        {"12 x 1", false, kTestLcd, Words{1, 0, 0}, {}},
        {"13 x 1", false, kTestLcd, Words{0, 0, 0}, {}},
        {"14 x 1", false, kWeekly, Words{0, 0, 0}, {}},
        {"15 x 1", false, kMonthly, Words{0, 0, 0}, {}},
        {"16 x 1", true, kClearErrors, Words{0, 0, 0}, {}},
        {"17 r.txt 1", false, kReadLastError, Words{0, 0, 0}, {}},
        {"18 x 1", true, kWritePort, Words{0, 4, 0x0020}, {}},
        {"19 x 1", true, kWritePort, Words{2, 3, 0x00FF}, {}},
        {"30 x 1", true, kWritePort, Words{2, 3, 0x00EF}, {}},
        {"31 x 1", true, kWritePort, Words{2, 0, 0x0084}, {}},
        {"32 r.txt 1", false, kReadAdc, Words{3, 0, 0}, {}},
        {"33 r.txt 1", false, kReadAdc, Words{4, 0, 0}, {}},
        {"34 x 1", true, kShock, Words{0, 0, 0}, {}},
        {"35 x 1", true, kBattery, {}, word::kFactoryTest},
    };
    for (int factory : {0, 1}) {
        theApp.SetFactoryMode(factory);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.line) + (factory ? " in factory mode" : " in normal mode"));
            const int result = Run(c.line);
            if (c.factoryOnly && !factory) {
                EXPECT_EQ(result, kLogged);
                EXPECT_TRUE(aed.model.commands.empty());
                EXPECT_TRUE(portNames.empty());
                const std::string number(c.line, std::string_view(c.line).find(' '));
                EXPECT_TRUE(ErrorLog().starts_with("Command " + number + " " + kFactoryOnly + kFixedDateLine))
                    << ErrorLog();
                continue;
            }
            EXPECT_EQ(result, 0) << ErrorLog();
            EXPECT_EQ(ErrorLog(), "");
            EXPECT_EQ(Sent(), std::vector<std::uint8_t>{c.code});
            if (c.battery) {
                EXPECT_EQ(aed.model.batteryWords, std::vector<std::uint32_t>{*c.battery});
            } else {
                ASSERT_EQ(aed.model.fixtureBlocks.size(), 1u);
                const auto& block = aed.model.fixtureBlocks[0];
                for (std::size_t i = 0; i < 3; ++i)
                    EXPECT_EQ(block[1 + 2 * i] | block[2 + 2 * i] << 8, (*c.words)[i]) << "word " << i + 1;
            }
        }
    }
}

// A factory host's battery, console and fixture commands go to the device on the line as they
// are: over a link whose baud rate is known they are sent without a new negotiation (nothing
// before the command), and a device this module does not serve (the earlier generation's)
// receives the same block as one it serves, with a clean run.
TEST_F(Runner, FactoryCommandsReachAnyDeviceAsTheyAre) {
    const char* const lines[] = {"5 x 1",  "6 x 1",  "9 x 1",  "10 x 1", "11 4242 1", "16 x 1",
                                 "18 x 1", "19 x 1", "30 x 1", "31 x 1", "34 x 1",    "35 x 1"};
    theApp.SetFactoryMode(1);
    std::vector<aedsim::Block> blocks;
    aed.model.onCommandBlock = [&blocks](const aedsim::Block& block) { blocks.push_back(block); };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        std::vector<aedsim::Block> sent;
        for (bool served : {true, false}) {
            aed.model.capability[10] = served ? 1 : 0;  // without it: the earlier generation's
            ASSERT_EQ(Run("7 x 1"), 0) << ErrorLog();  // the link learns the baud rate
            blocks.clear();
            EXPECT_EQ(Run(line), 0) << ErrorLog();
            EXPECT_EQ(ErrorLog(), "");
            ASSERT_EQ(blocks.size(), 1u) << "the command alone, nothing before it";
            sent.push_back(blocks[0]);
        }
        EXPECT_NE(sent[0][0], qvtest::kIdentify);
        EXPECT_EQ(sent[0], sent[1]);
    }
    aed.model.onCommandBlock = nullptr;
    theApp.SetFactoryMode(0);
}

// A factory host reaches the gated commands through Start3 with isfactory 1; the launcher's
// isfactory 0 does not.
TEST_F(Runner, AFactoryHostShocksThroughStart3) {
    qorvel10::IQorvel10x* server = nullptr;
    ASSERT_EQ(platform::com::ComObject<qorvel10::CQorvel10x>::Create(qorvel10::Module(), qorvel10::IID_IQorvel10x,
                                                                    reinterpret_cast<void**>(&server)),
              platform::com::S_OK);
    std::array<unsigned char, 60> block{};
    for (int isfactory : {0, 1}) {
        aed.model.commands.clear();
        int errCode = -1;
        ASSERT_EQ(server->Start3(reinterpret_cast<unsigned char*>(const_cast<char*>("34 x 1")),
                                 reinterpret_cast<unsigned char**>(block.data()), isfactory, &errCode),
                  platform::com::S_OK);
        EXPECT_EQ(errCode, isfactory ? 0 : kLogged) << isfactory;
        EXPECT_EQ(Sent(), isfactory ? std::vector<std::uint8_t>{kShock} : std::vector<std::uint8_t>{}) << isfactory;
    }
    server->Release();
}

// The reading fixture commands write their value text, or the part of it the table names.
TEST_F(Runner, ResultFiles) {
    struct Case {
        const char* line;
        std::uint16_t lastError;
        std::uint16_t capRef1;
        std::uint16_t capRef2;
        const char* file;
    };
    const Case cases[] = {
        {"17 err.txt 1", 5, 0, 0, "05"},
        {"17 err.txt 1", 0x1234, 0, 0, "12"},
        {"32 err.txt 1", 0, 0xBEEF, 0x0042, "beef"},
        {"33 err.txt 1", 0, 0xBEEF, 0x0042, "0042"},
    };
    for (const Case& c : cases) {
        aed.model.lastError = c.lastError;
        aed.model.adc[3] = c.capRef1;
        aed.model.adc[4] = c.capRef2;
        cwd.Write("err.txt", "an older result");
        EXPECT_EQ(Run(c.line), 0) << c.line;
        EXPECT_EQ(cwd.Read("err.txt"), c.file) << c.line;
    }
}

// A reading command whose exchange failed, or whose reply ended after its header, writes no
// file: its value would not be the device's.
TEST_F(Runner, NoResultFileWithoutTheDevicesWholeAnswer) {
    aed.model.lastError = 5;
    aed.model.adc[3] = 0x0321;
    const std::string kNoAnswer = "The AED did not answer: no result was written to adc.txt.\r\n";
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string log;
    };
    const Case cases[] = {
        {"no device", [this] { attached = false; }, kNoAnswer},
        {"no reply", [this] { aed.faults.emptyReplyTo = kReadAdc; }, kNoAnswer},
        {"the header alone", [this] { aed.faults.headerOnlyReplyTo = kReadAdc; },
         "Error Code 42\n\nAn error has occurred while verifying data received from AED.\r\n"
         "The AED's answer was incomplete: no result was written to adc.txt.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attached = true;
        aed.faults = {};
        c.fault();
        EXPECT_EQ(Run("32 adc.txt 1"), kLogged);
        EXPECT_FALSE(Exists("adc.txt"));
        EXPECT_NE(ErrorLog().find(c.log + kFixedDateLine), std::string::npos) << ErrorLog();
    }
}

TEST_F(Runner, AResultFileThatCannotBeCreatedIsNamed) {
    const std::string path = (cwd / "no such folder" / "adc.txt").string();
    EXPECT_EQ(Run("32 " + path + " 1"), kLogged);
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{kReadAdc});
    EXPECT_TRUE(ErrorLog().starts_with("Failed to open" + path + "to write last AED error\r\n" + kFixedDateLine))
        << ErrorLog();
}

// The lot number reaches the battery as the unsigned 32-bit number the argument holds; any other
// argument is refused and nothing is sent.
TEST_F(Runner, LotNumbers) {
    theApp.SetFactoryMode(1);
    for (std::uint32_t lot : {2147483648u, 3000000000u, 4294967295u, 0u}) {
        SCOPED_TRACE(lot);
        EXPECT_EQ(Run("11 " + std::to_string(lot) + " 1"), 0) << ErrorLog();
        EXPECT_EQ(aed.model.batteryWords, std::vector<std::uint32_t>{lot});
    }
    for (const char* argument : {"4294967296", "-1", "12abc", ""}) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(Run("11 " + std::string(argument) + (*argument ? " " : "") + "1"), kLogged);
        EXPECT_TRUE(portNames.empty());
        EXPECT_TRUE(aed.model.batteryWords.empty());
        EXPECT_TRUE(ErrorLog().starts_with("The lot number \"" + std::string(argument) +
                                           "\" is not a number from 0 to 4294967295.\nNothing was sent to the AED.\r\n" +
                                           kFixedDateLine))
            << ErrorLog();
    }
    theApp.SetFactoryMode(0);
}

// One run at a time in a folder, so that no two share the temporary files beside the log: a
// second run waits for the first; when the first holds on longer than a run waits, the second
// runs nothing, says so on standard error and fails, and the first run's log stays as it is.
TEST_F(Runner, ASecondRunInTheFolderWaitsForTheFirst) {
    using namespace std::chrono_literals;
    cwd.Write("CmdErrLog.txt", "the first run's log");
    auto first = std::make_unique<qvtest::HeldLock>(cwd / "CmdErrLog.txt");
    ASSERT_TRUE(first->Held());
    qorvel10::AutomationHost().SetRunLockWait(1s);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run("7 x 1"), kLogged);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Another automation run in this folder did not end within 1 seconds: nothing was run.\n");
    EXPECT_TRUE(portNames.empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ErrorLog(), "the first run's log");

    qorvel10::AutomationHost().SetRunLockWait(60s);
    std::thread firstEnds([&first] {
        std::this_thread::sleep_for(200ms);
        first.reset();
    });
    EXPECT_EQ(Run("7 x 1"), 0);
    firstEnds.join();
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{kMbat});
    EXPECT_EQ(ErrorLog(), "");
}

// A run nested in another of this process (a host's Start call while the outer run's transfer
// dispatches messages) finds the folder's lock its own process's: it neither waits for it nor
// is refused, runs without a log (its messages go nowhere), and leaves the outer run's log to
// the outer run, whose later messages still reach it.
TEST_F(Runner, ANestedRunDoesNotWaitForItsOwnProcess) {
    using namespace std::chrono_literals;
    qorvel10::AutomationHost().SetRunLockWait(5s);
    qorvel10::IQorvel10x* server = nullptr;
    ASSERT_EQ(platform::com::ComObject<qorvel10::CQorvel10x>::Create(qorvel10::Module(), qorvel10::IID_IQorvel10x,
                                                                    reinterpret_cast<void**>(&server)),
              platform::com::S_OK);
    std::optional<int> nested;
    std::string said;
    aed.model.onCommand = [&](std::uint8_t code) {
        if (code != kReadLastError || nested) return;
        int errCode = -1;
        ::testing::internal::CaptureStderr();
        // Outside factory mode: refused with a message, nothing sent.
        server->Start(reinterpret_cast<unsigned char*>(const_cast<char*>("16 x 1")), &errCode);
        said = ::testing::internal::GetCapturedStderr();
        nested = errCode;
    };
    EXPECT_EQ(Run("17 /dev/full 1"), kLogged);
    aed.model.onCommand = nullptr;
    server->Release();
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(*nested, kLogged);
    EXPECT_EQ(said, "");
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{kReadLastError});
    EXPECT_TRUE(ErrorLog().starts_with("/dev/full was not written whole: No space left on device.\r\n" +
                                       std::string(kFixedDateLine)))
        << ErrorLog();
}

// A parameter file whose read fails partway is not sent, even where what was read looks whole
// (a file from before the CPR configuration bits ends after line 30): the log names the file
// and the reason.
TEST_F(Runner, AParameterFileThatFailsToReadIsNotSent) {
    const auto lines = Lines(GetFile());
    ASSERT_EQ(lines.size(), 31u);
    cwd.Write("failing.txt", Join(lines));
    const std::size_t first30 = Join({lines.begin(), lines.begin() + 30}).size();
    qvtest::FailingRead failing(cwd / "failing.txt", first30);
    EXPECT_EQ(Run("2 failing.txt 1"), kLogged);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(ErrorLog().starts_with("The parameter file failing.txt could not be read: Input/output error.\n"
                                       "Nothing was sent to the AED.\r\n" +
                                       std::string(kFixedDateLine)))
        << ErrorLog();
}

// Without a log the command still runs; its messages go nowhere, its result stands.
TEST_F(Runner, WithoutALogTheCommandStillRuns) {
    std::filesystem::remove(cwd / "CmdErrLog.txt");
    std::filesystem::create_directory(cwd / "CmdErrLog.txt");
    EXPECT_EQ(Run("1 aed.txt 1"), 0);
    EXPECT_EQ(Lines(cwd.Read("aed.txt")).size(), 31u);
    attached = false;
    EXPECT_EQ(Run("1 aed.txt 1"), kLogged);
    EXPECT_TRUE(std::filesystem::is_directory(cwd / "CmdErrLog.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(cwd / "CmdErrLog.txt"));
    EXPECT_TRUE(recorder.Boxes().empty());
}

// The dialogs the runner drives get no window.
TEST_F(Runner, TheDialogsStayHidden) {
    const auto before = QApplication::topLevelWidgets().size();
    for (const char* line : {"1 aed.txt 1", "2 aed.txt 1", "7 x 1", "32 adc.txt 1"}) EXPECT_EQ(Run(line), 0) << line;
    theApp.SetFactoryMode(1);
    EXPECT_EQ(Run("9 x 1"), 0);
    theApp.SetFactoryMode(0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    EXPECT_TRUE(recorder.Boxes().empty());
}

}  // namespace
