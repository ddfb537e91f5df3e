/*
 * Tests CQorvel10App::ReadSettings and WriteSetting against a Qorvel.ini in a temporary settings
 * folder. The fixture installs an auto-detector that counts its runs and sets port 3 and UART type
 * 2. It also fills theDoc with stale values and records message boxes. Each case can then check
 * which values were taken, whether detection ran and showed its port message, and what the file
 * holds afterwards. ReadSettings falls back to defaults for out-of-range values without writing.
 * It runs detection and writes back when a key is missing or the port is 0 or 99.
 */
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CFileClass.h"
#include "platform/profile/Profile.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using qorvel10::CQorvel10App;
using qorvel10::theApp;
using qorvel10::theDoc;
namespace fs = std::filesystem;

// The information box that comes with a detection run.
const std::string kPortMessage = "The com port needs to be set.....";
// Shown once for each failed write.
const std::string kSaveFailed =
    "Error Code 14\n\nUnable to save one or all of\nthe settings in the ini file.";

class Settings : public ::testing::Test {
protected:
    // Every field gets a value no case expects, so each expectation proves ReadSettings set that
    // field.
    void SetUp() override {
        theApp.SetAutoDetector([this](CQorvel10App&) {
            ++detections;
            theDoc.m_port = 3;
            theDoc.m_uartType = 2;
        });
        // Leftovers of an earlier read must not decide anything.
        theDoc.m_port = 7;
        theDoc.m_dataLocation = 3;
        theDoc.m_uartType = 4;
        theDoc.m_moreComPorts = 9;
        theDoc.m_programPath = "stale";
    }
    void TearDown() override { theApp.SetAutoDetector(nullptr); }

    // Returns std::nullopt when there is no file, which matches cases whose ini is nullptr.
    std::optional<std::string> Ini() const {
        if (!fs::exists(config / "Qorvel.ini")) return std::nullopt;
        return config.Read("Qorvel.ini");
    }

    qvtest::TempDir config;
    qvtest::ScopedEnv env{"QORVEL_CONFIG_DIR", config.Path().string()};
    qvtest::TempDir cwd{true};
    qvtest::MessageRecorder recorder;
    int detections = 0;
};

struct ReadCase {
    const char* name;
    const char* ini;  // nullptr: no file
    int port, uart, location;
    std::uint32_t more;
    bool detects;
    const char* after;  // nullptr: the file is left as it was
};

constexpr const char* kComplete =
    "[Qorvel]\r\nProgram-Path=/opt/qorvel\r\nDataLocation=2\r\nUartType=3\r\nMoreComPorts=1\r\n"
    "[CommPort]\r\nPort=4\r\n";

// Ports 1 to 8 are accepted, while 9 and -3 fall back to 1. UART types 0 to 4 are accepted, and 5
// falls back to 1. Data location 0 falls back to 1, and 3 is accepted. MoreComPorts 257 keeps its
// low 8 bits, giving 1. Port 0 or 99 runs detection, writes the detected UART type 2 over the
// stored 1, and writes port 3.
TEST_F(Settings, ReadSettingsTakesAcceptedValuesAndWritesBackMissingOnes) {
    const ReadCase cases[] = {
        {"complete file", kComplete, 4, 3, 2, 1, false, nullptr},
        {"no file: detection, then every key but MoreComPorts written", nullptr, 3, 2, 1, 0, true,
         "[Qorvel]\nProgram-Path=\nUartType=2\nDataLocation=1\n[CommPort]\nPort=3\n"},
        {"port 0 starts the detection",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=1\n[CommPort]\nPort=0\n", 3, 2, 1, 0,
         true, "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=2\n[CommPort]\nPort=3\n"},
        {"port 99 starts the detection",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=1\n[CommPort]\nPort=99\n", 3, 2, 1, 0,
         true, "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=2\n[CommPort]\nPort=3\n"},
        {"port 9 is out of range: port 1, nothing written",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=1\n[CommPort]\nPort=9\n", 1, 1, 1, 0,
         false, nullptr},
        {"port -3 keeps its sign and is out of range",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=1\n[CommPort]\nPort=-3\n", 1, 1, 1, 0,
         false, nullptr},
        {"port 8 is the last accepted one",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=3\nUartType=4\n[CommPort]\nPort=8\n", 8, 4, 3, 0,
         false, nullptr},
        {"UART type 0 is accepted",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=0\n[CommPort]\nPort=2\n", 2, 0, 1, 0,
         false, nullptr},
        {"UART type 5 leaves 1 and writes nothing",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=5\n[CommPort]\nPort=2\n", 2, 1, 1, 0,
         false, nullptr},
        {"data location 0 leaves 1 and writes nothing",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=0\nUartType=1\n[CommPort]\nPort=2\n", 2, 1, 1, 0,
         false, nullptr},
        {"MoreComPorts keeps its low 8 bits",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nUartType=1\nMoreComPorts=257\n[CommPort]\nPort=2\n",
         2, 1, 1, 1, false, nullptr},
        {"sections and keys in any case",
         "[QORVEL]\nprogram-path=/p\ndatalocation=2\nUARTTYPE=3\n[commport]\nport = 5 \n", 5, 3, 2, 0,
         false, nullptr},
    };
    // The table runs inside one test, so each case removes the file, writes its own, and calls
    // SetUp again to restore the stale values before resetting the counters.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(config / "Qorvel.ini");
        if (c.ini) config.Write("Qorvel.ini", c.ini);
        SetUp();
        detections = 0;
        recorder.Clear();

        theApp.ReadSettings();

        EXPECT_EQ(theDoc.m_port, c.port);
        EXPECT_EQ(theDoc.m_uartType, c.uart);
        EXPECT_EQ(theDoc.m_dataLocation, c.location);
        EXPECT_EQ(theDoc.m_moreComPorts, c.more);
        EXPECT_EQ(detections, c.detects ? 1 : 0);
        if (c.detects) {
            ASSERT_EQ(recorder.Boxes().size(), 1u);
            EXPECT_EQ(recorder.Boxes()[0].text, kPortMessage);
            EXPECT_EQ(recorder.Boxes()[0].style, static_cast<unsigned>(platform::ui::MB_ICONINFORMATION));
        } else {
            EXPECT_TRUE(recorder.Boxes().empty());
        }
        // A case with after set to nullptr expects its ini unchanged, which for a missing file
        // means still no file.
        EXPECT_EQ(Ini(), std::optional<std::string>(c.after ? c.after : c.ini));
    }
}

// The first read finds no file, so the "NA" default empties the path and writes it. The second
// reads an empty value, takes the current directory and writes it. The third keeps that stored
// path even after the current directory changes.
TEST_F(Settings, ProgramPathIsEmptiedThenTakenFromTheCurrentDirectoryThenKept) {
    const std::string here = fs::current_path().string();

    theApp.ReadSettings();  // no file: "NA" empties the path and writes it
    EXPECT_EQ(theDoc.m_programPath, "");
    EXPECT_EQ(platform::profile::GetPrivateProfileString("Qorvel", "Program-Path", "NA", "Qorvel.ini"), "");

    theApp.ReadSettings();  // empty: the current directory, written back
    EXPECT_EQ(theDoc.m_programPath, here);
    EXPECT_EQ(platform::profile::GetPrivateProfileString("Qorvel", "Program-Path", "NA", "Qorvel.ini"), here);

    qvtest::TempDir elsewhere{true};
    theApp.ReadSettings();  // a stored path is used as it stands
    EXPECT_EQ(theDoc.m_programPath, here);
    // The first read wrote port 3, so the later reads find a valid port and skip detection.
    EXPECT_EQ(detections, 1) << "the port was written after the first detection";
}

// Every write fails and shows its own box, yet reading goes on. The box order shows the writes go
// Program-Path, Port, UartType, then DataLocation. UartType is read after detection, so the stored
// 0 replaces the detected 2.
TEST_F(Settings, ReadOnlyFileReportsEveryFailedWriteAndReadsOn) {
    config.Write("Qorvel.ini", "[Qorvel]\nProgram-Path=NA\nUartType=0\n");
    fs::permissions(config / "Qorvel.ini", fs::perms::owner_read | fs::perms::group_read);

    theApp.ReadSettings();

    // Program-Path, Port, UartType after the detection, DataLocation: four failed writes.
    EXPECT_EQ(recorder.Texts(),
              (std::vector<std::string>{kSaveFailed, kPortMessage, kSaveFailed, kSaveFailed, kSaveFailed}));
    EXPECT_EQ(theDoc.m_programPath, "");
    EXPECT_EQ(theDoc.m_uartType, 0) << "the stored 0 replaces the detected 2";
    EXPECT_EQ(theDoc.m_port, 3);
    EXPECT_EQ(config.Read("Qorvel.ini"), "[Qorvel]\nProgram-Path=NA\nUartType=0\n");
}

TEST_F(Settings, WriteSettingCodesNameTheirKeys) {
    theDoc.m_port = 6;
    theDoc.m_uartType = 0;
    theDoc.m_dataLocation = 2;
    theDoc.m_moreComPorts = 1;
    theDoc.m_programPath = "/srv/qv data";
    // Codes 11, 9, 7, 3 and 0 write MoreComPorts, Program-Path, UartType, DataLocation and Port.
    // The expected text lists them in that write order, since each new key goes after its
    // section's last entry.
    for (int code : {11, 9, 7, 3, 0}) theApp.WriteSetting(code);
    EXPECT_EQ(config.Read("Qorvel.ini"),
              "[Qorvel]\nMoreComPorts=1\nProgram-Path=/srv/qv data\nUartType=0\nDataLocation=2\n"
              "[CommPort]\nPort=6\n");
    theDoc.m_port = 2;
    theApp.WriteSetting(42);  // any other code is the port
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("CommPort", "Port", 0, "Qorvel.ini"), 2);
    // Successful writes show no message box.
    EXPECT_TRUE(recorder.Boxes().empty());
}

}  // namespace
