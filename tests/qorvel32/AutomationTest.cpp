// This module's automation command line in-process, against the simulated AED on the in-memory
// port: the factory gate over its command table (battery words and fixture blocks as this
// module numbers them), the error log's lock, the dated entry with its empty third field, the
// message after a get that failed without one, and the calibration commands' road to the host.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleAutomationHost.h"
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleAutomationHost.h"
#include "Qorvel32/ModuleLink.h"
#include "common/automation/CommandRunner.h"
#include "common/factory/BatteryWords.h"
#include "platform/doc/Archive.h"
#include "platform/doc/File.h"
#include "platform/doc/FileLock.h"
#include "platform/serial/MemoryPort.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "tests/support/HeldLock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace qorvel32;
namespace qa = qorvel::automation;
namespace word = qorvel::factory::battery_word;

constexpr int kLogged = 3;
constexpr int kRefused = 0x7F00;
constexpr std::uint8_t kIdentify = 0x0C, kBattery = 0x80, kMbat = 0x69, kWritePort = 0x61, kReadAdc = 0x65,
                       kShock = 0x66, kGetCalibration = 26, kSetCalibration = 27, kWeekly = 0x21, kMonthly = 0x23, kReadLastError = 0x6B,
                       kClearErrors = 0x09, kTestLcd = 0x6D;
const std::string kFactoryOnly = " runs only in factory mode.\nNothing was sent to the AED.\r\n";

std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 4;
    t.tm_hour = 0;
    t.tm_min = 7;
    t.tm_sec = 3;
    return t;
}
const std::string kFixedDateLine = "01/04/2026  12:07:03 AM\r\n";

// Whether a program that asks for the file's lock now is refused, as `flock -n` would be.
bool LockedForOthers(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool refused = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return refused;
}

class Qorvel32Automation : public ::testing::Test {
protected:
    void SetUp() override {
        theComm.SetMeterFactory(nullptr);
        theComm.SetWindowSystemCheck([] { return false; });
        theComm.SetPortOpener([this](std::string_view name, int& error) -> std::unique_ptr<platform::serial::Port> {
            portNames.emplace_back(name);
            if (!portPresent) {
                error = ENOENT;
                return nullptr;
            }
            return port.OpenHandle(error);
        });
        theDoc.m_programPath = (cwd.Path() / "").string();
        theDoc.m_paramFilePath = (cwd / "Parama1.tmp").string();
        theDoc.m_errorFilePath = (cwd / "Errora1.tmp").string();
        theApp.SetSilentMode(1);
        theApp.SetFactoryMode(0);
        AutomationHost().SetClock(FixedTime);
        aed.model.model = "00034400";
        aed.model.codeFamily = "H6";
        aed.model.codeNumber = "30";
        aed.model.capability = {1, 'C', 'A', 'P'};
        aed.model.capabilityAt = aedsim::DeviceModel::kCapabilityAt37;
        aed.model.requiredHostVersion.reset();
    }
    void TearDown() override {
        theComm.EndComm();
        theComm.SetPortOpener([](std::string_view name, int& error) -> std::unique_ptr<platform::serial::Port> {
            auto path = platform::serial::ResolvePortName(name);
            if (!path) {
                error = ENOENT;
                return nullptr;
            }
            return platform::serial::TermiosPort::Open(*path, error);
        });
        theComm.SetWindowSystemCheck(nullptr);
        AutomationHost().SetClock(nullptr);
        // A test that shortened the runs' wait for their folder has it back, however it ended.
        AutomationHost().SetRunLockWait(std::nullopt);
        qorvel10::AutomationHost().SetRunLockWait(std::nullopt);
        theApp.SetSilentMode(0);
        theApp.SetFactoryMode(0);
        theApp.m_nResult = 0;
        theDoc.m_programPath.clear();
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
    std::string ErrorLog() const { return cwd.Read("CmdErrLog.txt"); }
    // What the device received, identification left out.
    std::vector<std::uint8_t> Sent() const {
        std::vector<std::uint8_t> codes;
        for (std::uint8_t code : aed.model.commands)
            if (code != kIdentify) codes.push_back(code);
        return codes;
    }

    qvtest::TempDir cwd{true};
    bool portPresent = true;
    std::vector<std::string> portNames;
    platform::serial::MemoryPort port{platform::time::SystemClock()};
    aedsim::SimulatedAed aed{port};
    qvtest::MessageRecorder recorder;
};

// The gated commands are refused outside factory mode, with a logged message, a result of 3 and
// nothing on the port; in factory mode they and the open ones send what this module's battery
// list and test console number (Test LCD is fixture command 17 here, the battery modes 5, 6, 0,
// 1 and 9).
TEST_F(Qorvel32Automation, TheFactoryGateOverTheCommandTable) {
    using Words = std::array<std::uint16_t, 3>;
    struct Case {
        const char* line;
        bool factoryOnly;
        std::uint8_t code;                     // 0: the command sends nothing of its own
        std::optional<Words> words;            // of a test command
        std::optional<std::uint32_t> battery;  // word of a battery request
    };
    const Case cases[] = {
        {"3 cal.txt 1", false, kGetCalibration, {}, {}},  // leaves cal.txt for the next line
        {"4 cal.txt 1", true, kSetCalibration, {}, {}},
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
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.line) + (factory ? " in factory mode" : " in normal mode"));
            theApp.SetFactoryMode(factory);
            const int result = Run(c.line);
            const std::string number(c.line, std::string_view(c.line).find(' '));
            if (c.factoryOnly && !factory) {
                EXPECT_EQ(result, kLogged);
                EXPECT_TRUE(aed.model.commands.empty());
                EXPECT_TRUE(portNames.empty());
                EXPECT_EQ(ErrorLog().substr(0, ErrorLog().find('\r') + 2), "Command " + number + kFactoryOnly);
                EXPECT_TRUE(ErrorLog().ends_with("\r\n\r\n")) << "the dated entry";
                continue;
            }
            EXPECT_EQ(result, 0) << ErrorLog();
            EXPECT_EQ(ErrorLog(), "");
            if (!c.code) {
                EXPECT_TRUE(Sent().empty());
                continue;
            }
            EXPECT_EQ(Sent(), std::vector<std::uint8_t>{c.code});
            if (c.code == kGetCalibration || c.code == kSetCalibration) continue;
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

// The module's host with a main dialog and calibration work the test chooses.
class ScriptedHost final : public qa::AutomationHost {
public:
    explicit ScriptedHost(std::function<std::unique_ptr<qa::HiddenMainDialog>()> dialog = nullptr)
        : dialog_(std::move(dialog)) {}
    qorvel::module::ModuleApp& App() override { return module_.App(); }
    qorvel::parameters::ParameterDocument& Document() override { return module_.Document(); }
    qorvel::factory::FactoryHost& Factory() override { return module_.Factory(); }
    std::unique_ptr<qa::HiddenMainDialog> MakeMainDialog() override { return dialog_ ? dialog_() : nullptr; }
    int RunCalibration(const std::string& path, int mode) override {
        calibrations.emplace_back(path, mode);
        return 1;
    }
    const qa::AutomationTable& Table() const override { return module_.Table(); }
    std::tm LocalTime() const override { return FixedTime(); }

    std::vector<std::pair<std::string, int>> calibrations;

private:
    qorvel::automation::AppAutomationHost& module_ = qorvel32::AutomationHost();
    std::function<std::unique_ptr<qa::HiddenMainDialog>()> dialog_;
};

// Commands 3 and 4 hand the argument (blanks kept) and their mode to the module's calibration
// work; the write is the factory's.
TEST_F(Qorvel32Automation, CalibrationCommandsReachTheHost) {
    struct Case {
        const char* line;
        int factory;
        std::vector<std::pair<std::string, int>> calls;
        int result;
    };
    const Case cases[] = {
        {"3 my cal.txt 2", 0, {{"my cal.txt", 3}}, 0},
        {"3 my cal.txt 2", 1, {{"my cal.txt", 3}}, 0},
        {"4 cal.txt 1", 1, {{"cal.txt", 4}}, 0},
        {"4 cal.txt 1", 0, {}, kLogged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " factory " + std::to_string(c.factory));
        ScriptedHost host;
        theApp.SetFactoryMode(c.factory);
        EXPECT_EQ(qa::RunCommandLine(host, c.line), c.result);
        EXPECT_EQ(host.calibrations, c.calls);
        EXPECT_TRUE(portNames.empty());
    }
}

// A get that failed and logged nothing gets the runner's message; one whose own messages say
// why gets none of the runner's, nor does a refused device, whose run result says it. The dated
// entry's third field is empty either way.
TEST_F(Qorvel32Automation, AFailedGetIsNeverLoggedSilently) {
    class FailingGet final : public qa::HiddenMainDialog {
    public:
        FailingGet(const char* own, bool refused) : own_(own), refused_(refused) {}
        bool GetAedParameters() override {
            if (own_) theApp.ShowMessageText(own_, 0, 0);
            if (refused_) theApp.m_nResult = kRefused;
            return false;
        }
        bool SetAedParameters(int*, int) override { return false; }
        void ShowSetResult(bool, int) override {}

    private:
        const char* own_;
        bool refused_;
    };
    theDoc.m_opParms.WriteModelText("34400");
    auto serial = theDoc.m_opParms.MutableSerialField();
    std::copy_n("SN000042", serial.size(), serial.begin());
    const std::string entry = kFixedDateLine + "34400 SN000042 \r\n\r\n";
    struct Case {
        const char* own;
        bool refused;
        int result;
        std::string log;
    };
    const Case cases[] = {
        {nullptr, false, kLogged, "Failed to get AED parameters\r\n" + entry},
        {"The AED's own reason", false, kLogged, "The AED's own reason\r\n" + entry},
        {nullptr, true, kRefused, entry},
    };
    for (const Case& c : cases) {
        ScriptedHost host([&c] { return std::make_unique<FailingGet>(c.own, c.refused); });
        EXPECT_EQ(qa::RunCommandLine(host, "1 out.txt 1"), c.result);
        EXPECT_EQ(ErrorLog(), c.log);
        EXPECT_FALSE(std::filesystem::exists(cwd / "out.txt"));
    }
}

// With no device: the link's messages, then the date and the record's model and serial number
// with an empty third field, byte for byte.
TEST_F(Qorvel32Automation, TheDatedEntryHasAnEmptyThirdField) {
    portPresent = false;
    theDoc.m_opParms.WriteModelText("34400");
    auto serial = theDoc.m_opParms.MutableSerialField();
    std::copy_n("SN7\0\0\0\0\0", serial.size(), serial.begin());
    EXPECT_EQ(Run("14 x 3"), kLogged);
    EXPECT_EQ(portNames.front(), "COM3");
    const std::string log = ErrorLog();
    const std::string entry = kFixedDateLine + "34400 SN7 \r\n\r\n";
    ASSERT_GT(log.size(), entry.size()) << "the link's messages come first";
    EXPECT_EQ(log.substr(log.size() - entry.size()), entry) << log;
    EXPECT_TRUE(log.substr(0, log.size() - entry.size()).ends_with("\r\n")) << log;
}

// While a run lasts its log holds an advisory lock, which keeps a second run off the folder's
// log and temporary files: a run that meets the lock held longer than it waits runs nothing,
// fails, and leaves the holder's log alone. Both modules' runs take it.
TEST_F(Qorvel32Automation, OneRunAtATimeInAFolder) {
    std::optional<bool> refusedDuringRun;
    aed.model.onCommand = [&](std::uint8_t code) {
        if (code != kWeekly) return;
        platform::FileLock other;
        refusedDuringRun = !other.TryLock(cwd / "CmdErrLog.txt");
    };
    EXPECT_EQ(Run("14 x 1"), 0);
    ASSERT_TRUE(refusedDuringRun.has_value());
    EXPECT_TRUE(*refusedDuringRun) << "a second writer is refused while the run holds the log";
    aed.model.onCommand = nullptr;
    {
        platform::FileLock after;
        EXPECT_TRUE(after.TryLock(cwd / "CmdErrLog.txt")) << "released when the run ends";
    }

    struct Case {
        const char* name;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"a run of this module", [this] { return Run("14 x 1"); }},
        {"a current-module run",
         [] {
             qorvel10::theApp.m_bSilent = 1;  // as every command line runs
             return qorvel10::theApp.RunCommandLine("14 x 1");
         }},
    };
    AutomationHost().SetRunLockWait(std::chrono::milliseconds(300));
    qorvel10::AutomationHost().SetRunLockWait(std::chrono::milliseconds(300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cwd.Write("CmdErrLog.txt", "held by another run");
        qvtest::HeldLock holder(cwd / "CmdErrLog.txt");
        ASSERT_TRUE(holder.Held());
        aed.model.commands.clear();
        portNames.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.run(), kLogged);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("nothing was run"), std::string::npos);
        EXPECT_EQ(ErrorLog(), "held by another run");
        EXPECT_TRUE(aed.model.commands.empty());
        EXPECT_TRUE(portNames.empty());
        EXPECT_TRUE(recorder.Boxes().empty());
    }
}

// The identification files lie in the program path's folder, which this module reads when it
// loads and which runs in other folders therefore share: a run keeps that folder too while it
// lasts, so that a run elsewhere with the same program path waits for it, and is refused, its
// own folder's log untouched, when it is held for longer than a run waits.
TEST_F(Qorvel32Automation, RunsWithOneProgramPathTakeTurns) {
    using namespace std::chrono_literals;
    qvtest::TempDir program;
    theDoc.m_programPath = program.Path().string();
    const auto lockFile = program / "CmdErrLog.txt";
    std::optional<bool> heldDuringRun;
    aed.model.onCommand = [&](std::uint8_t code) {
        if (code == kWeekly) heldDuringRun = LockedForOthers(lockFile);
    };
    EXPECT_EQ(Run("14 x 1"), 0) << ErrorLog();
    aed.model.onCommand = nullptr;
    ASSERT_TRUE(heldDuringRun.has_value());
    EXPECT_TRUE(*heldDuringRun) << "the program path's folder is kept while the run lasts";
    EXPECT_FALSE(LockedForOthers(lockFile)) << "and let go when it ends";

    cwd.Write("CmdErrLog.txt", "the last run's log");
    auto other = std::make_unique<qvtest::HeldLock>(lockFile);
    ASSERT_TRUE(other->Held());
    AutomationHost().SetRunLockWait(1s);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run("14 x 1"), kLogged);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Another automation run using the identification files in " + program.Path().string() +
                  " did not end within 1 seconds: nothing was run.\n");
    EXPECT_TRUE(portNames.empty());
    EXPECT_TRUE(aed.model.commands.empty());
    EXPECT_EQ(ErrorLog(), "the last run's log");

    AutomationHost().SetRunLockWait(60s);
    std::thread lettingGo([&other] {
        std::this_thread::sleep_for(200ms);
        other.reset();
    });
    EXPECT_EQ(Run("14 x 1"), 0) << ErrorLog();
    lettingGo.join();
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{kWeekly});
    EXPECT_EQ(ErrorLog(), "");
}

// A file written by the current module (31 lines) is sent as this module reads it: its first 30
// lines decide the record, its 31st is ignored.
TEST_F(Qorvel32Automation, ACurrentModuleFileIsSentWithoutItsLastLine) {
    qorvel::parameters::OpParms& written = qorvel10::theDoc.m_opParms;
    const qorvel::parameters::OpParms saved = written;
    written.Clear();
    written.WriteModelText("00034400");
    written.SetU16(2, 45);        // maximum shocks
    written.SetU16(32, 90);       // CPR time
    written.SetU16(36, 200);      // VF/VT rate
    written.SetU16(38, 330);      // SVT rate
    written.SetU32(48, 55);       // LCD contrast
    written.SetU16(90, 4);        // parameter version: the sound level is sent too
    written.SetU16(104, 3);       // prompt sound level, the 30th line
    written.SetU16(106, 0xBEEF);  // the CPR configuration bits, the 31st line
    {
        platform::File file;
        ASSERT_TRUE(file.Open(cwd / "current.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        platform::Archive archive(file, platform::Archive::Store);
        qorvel10::theDoc.Serialize(archive);
    }
    written = saved;
    ASSERT_NE(cwd.Read("current.txt").find("\n48879\t#CPR config bits"), std::string::npos);
    EXPECT_EQ(Run("2 current.txt 1"), 0) << ErrorLog();
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{0x12});
    EXPECT_EQ(ErrorLog(), "");
    const aedsim::Block& stored = aed.model.parameters;
    EXPECT_EQ(stored[2], 45);
    EXPECT_EQ(stored[32], 90);
    EXPECT_EQ(stored[36], 200);
    EXPECT_EQ(stored[38] | stored[39] << 8, 330);
    EXPECT_EQ(stored[48], 55);
    EXPECT_EQ(stored[104] | stored[105] << 8, 3);
    // The 31st line's value goes into no field of this module's record.
    for (std::size_t i = 0; i + 1 < stored.size(); ++i)
        EXPECT_FALSE(stored[i] == 0xEF && stored[i + 1] == 0xBE) << "byte " << i;
}

// A reading fixture command whose exchange failed writes no result file.
TEST_F(Qorvel32Automation, NoResultFileWithoutTheDevicesAnswer) {
    portPresent = false;
    cwd.Write("adc.txt", "an older result");
    for (const char* line : {"32 adc.txt 1", "17 err.txt 1"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), kLogged);
        EXPECT_NE(ErrorLog().find("no result was written to"), std::string::npos) << ErrorLog();
    }
    EXPECT_EQ(cwd.Read("adc.txt"), "an older result");
    EXPECT_FALSE(std::filesystem::exists(cwd / "err.txt"));
}

// This module's message when a result file cannot be created: the path between one blank and
// two.
TEST_F(Qorvel32Automation, AResultFileThatCannotBeCreatedIsNamedInThisModulesWords) {
    const std::string path = (cwd / "no such folder" / "err.txt").string();
    EXPECT_EQ(Run("17 " + path + " 1"), kLogged);
    EXPECT_EQ(Sent(), std::vector<std::uint8_t>{kReadLastError});
    EXPECT_EQ(ErrorLog().substr(0, ErrorLog().find("\r\n") + 2),
              "Failed to open " + path + "  to write last AED error\r\n");
}

}  // namespace
